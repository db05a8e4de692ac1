/*
 * Answers polling queries about keys, mouse, touches and named axes by reading the state that
 * InputState::Current() returns. Nothing is cached or modified here, so an answer is only as fresh
 * as that state. Key queries first check whether the code is a mouse button and, if so, go to the
 * button queries, which read separate arrays. Axis values are computed on request from held keys
 * or from mouse and scroll deltas.
 */
#include "host/input/Input.h"

#include <string>

#include "host/base/Log.h"
#include "host/input/InputState.h"

namespace Host {

namespace {
// Mouse movement axes read a tenth of the pixels moved, as a look sensitivity of 0.1 would.
constexpr float kMouseAxisSensitivity = 0.1f;

// Maps a key code to its offset from Mouse0, or -1 when that falls outside the button range.
// Mouse0 itself gives 0 and the code after it 1, which relies on the mouse codes being consecutive
// in KeyCode.
int MouseButtonOf(KeyCode key) {
    const int b = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    return b >= 0 && b < InputState::kMouseButtons ? b : -1;
}
bool InRange(int button) {
    return button >= 0 && button < InputState::kMouseButtons;
}

// Either key of a pair counts once, so holding both plus keys still gives 1, and holding opposite
// directions cancels to 0.
float KeyAxis(const InputState& s, KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
    float v = 0.0f;
    if (s.keysHeld.contains(plus) || s.keysHeld.contains(plusAlt)) v += 1.0f;
    if (s.keysHeld.contains(minus) || s.keysHeld.contains(minusAlt)) v -= 1.0f;
    return v;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButton(b);
    return InputState::Current().keysHeld.contains(key);
}
bool Input::GetKeyDown(KeyCode key) {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonDown(b);
    return InputState::Current().keysDown.contains(key);
}
bool Input::GetKeyUp(KeyCode key) {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonUp(b);
    return InputState::Current().keysUp.contains(key);
}

bool Input::anyKey() {
    const InputState& s = InputState::Current();
    // Mouse buttons are not looked up in keysHeld by GetKey, so both stores have to be checked.
    for (bool held : s.mouseHeld)
        if (held) return true;
    return !s.keysHeld.empty();
}

bool Input::anyKeyDown() {
    const InputState& s = InputState::Current();
    for (bool down : s.mouseDown)
        if (down) return true;
    return !s.keysDown.empty();
}

bool Input::GetMouseButton(int button) {
    // The range test must come first, as it keeps a bad index from reaching the array.
    return InRange(button) && InputState::Current().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return InRange(button) && InputState::Current().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return InRange(button) && InputState::Current().mouseUp[button];
}

Vector3 Input::mousePosition() {
    const Vector2 p = InputState::Current().mousePosition;
    return {p.x, p.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() {
    return InputState::Current().scrollDelta;
}

const std::string& Input::inputString() {
    return InputState::Current().inputString;
}

int Input::touchCount() {
    return static_cast<int>(InputState::Current().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = InputState::Current().touches;
    // With two touches, indices 0 and 1 are valid; 2 or -1 logs an error and yields a default
    // Touch.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of bounds (" + std::to_string(t.size()) +
                   " touches)");
        return {};
    }
    return t[index];
}

std::vector<Touch> Input::touches() {
    return InputState::Current().touches;
}

// No smoothing is applied, so key axes jump straight between -1, 0 and 1.
float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) {
    const InputState& s = InputState::Current();
    if (name == "Horizontal") return KeyAxis(s, KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
    if (name == "Vertical") return KeyAxis(s, KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
    if (name == "Mouse X") return s.mouseDelta.x * kMouseAxisSensitivity;
    if (name == "Mouse Y") return s.mouseDelta.y * kMouseAxisSensitivity;
    // Scroll shares the mouse scale: a vertical delta of 1 reads as 0.1.
    if (name == "Mouse ScrollWheel") return s.scrollDelta.y * kMouseAxisSensitivity;
    Log::Error("Input axis " + std::string(name) + " is not set up");
    return 0.0f;
}

}  // namespace Host
