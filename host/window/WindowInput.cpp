/*
 * Turns SDL's mouse, key and text events into calls on InputInjector. Handle either applies an
 * event at once or queues it in waiting_, and BeginFrame replays that queue, so it has to run
 * before the new frame's own events. Apply sorts events by type, while Press, MoveFinger and
 * Release keep fingers_ and buttonsHeld_ in step with what was injected, as keysHeld_ does for
 * keys. These records let repeated presses and unmatched releases be dropped, and tell ReleaseAll
 * what is still held.
 */
#include "host/window/WindowInput.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include <algorithm>
#include <utility>

#include "host/input/InputInjector.h"
#include "host/render/Screen.h"

namespace Host {

namespace {
// The host's mouse button (0 primary, 1 secondary, 2 middle) for SDL's; -1 for the others.
int HostButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
// SDL numbers its buttons from 1, so left is 2, middle is 4 and right is 8 in the masks.
int Bit(int sdlButton) {
    return 1 << sdlButton;
}
bool IsCtrl(KeyCode key) {
    return key == KeyCode::LeftControl || key == KeyCode::RightControl;
}
}  // namespace

void WindowInput::SetWindowSize(int width, int height) {
    // At least 1, since ScreenPoint divides by both sizes.
    windowWidth_ = std::max(1, width);
    windowHeight_ = std::max(1, height);
}

Vector2 WindowInput::ScreenPoint(int x, int y) const {
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(windowHeight_);
    // Window y grows downwards and screen y upwards. With window and screen both 500 high, y 100
    // becomes 500 - 1 - 100 = 399, and the top row 0 becomes 499.
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - 1.0f - static_cast<float>(y) * sy};
}

Vector2 WindowInput::Mirrored(Vector2 p) {
    // Pixels run from 0 to size - 1, hence the - 1: on 1000x500, (400, 299) mirrors to (599, 200),
    // and mirroring that gives the first point back.
    return {static_cast<float>(Screen::width()) - 1.0f - p.x, static_cast<float>(Screen::height()) - 1.0f - p.y};
}

KeyCode WindowInput::KeyOf(std::int32_t k) {
    // Letters, digits and the editing keys have the same numbers in both.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(k);
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(k);
    // The offset from F1 is carried over, so F5, 4 past SDLK_F1, becomes 4 past KeyCode::F1. F1 to
    // F12 must stay consecutive in KeyCode.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

void WindowInput::BeginFrame() {
    pressedThisFrame_ = 0;
    // The queue is emptied before the replay because Handle may fill it again. With up, down, up
    // waiting, the first up and the down are applied, and the last up waits one more frame because
    // its press is new in this one.
    std::vector<SDL_Event> waiting = std::move(waiting_);
    waiting_.clear();
    for (const SDL_Event& e : waiting) Handle(e);
}

bool WindowInput::Handle(const SDL_Event& e) {
    const bool input = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                       e.type == SDL_MOUSEWHEEL || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ||
                       e.type == SDL_TEXTINPUT;
    if (!input) return false;
    // Once one event waits for the next frame, the ones after it wait too, in their order.
    const bool liftsNewFinger = e.type == SDL_MOUSEBUTTONUP && (pressedThisFrame_ & Bit(e.button.button));
    if (!waiting_.empty() || liftsNewFinger) {
        waiting_.push_back(e);
        return true;
    }
    return Apply(e);
}

bool WindowInput::Apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            pointer_ = ScreenPoint(e.motion.x, e.motion.y);
            InputInjector::MoveMouse(pointer_);
            for (int f = 0; f < kFingers; ++f) MoveFinger(f);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN: Press(e.button.button, ScreenPoint(e.button.x, e.button.y)); return true;
        case SDL_MOUSEBUTTONUP:
            pointer_ = ScreenPoint(e.button.x, e.button.y);
            Release(e.button.button);
            return true;
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputInjector::Scroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            // Backspace and return edit text, once more for every repeat of a held key.
            if (down && sym == SDLK_BACKSPACE) InputInjector::TypeText("\b");
            if (down && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) InputInjector::TypeText("\n");
            const KeyCode key = KeyOf(sym);
            if (key == KeyCode::None || (down && e.key.repeat)) return true;
            // The set lets one press through per key. A release with no recorded press, such as
            // one that arrives after ReleaseAll, injects nothing.
            if (down && keysHeld_.insert(key).second) InputInjector::PressKey(key);
            if (!down && keysHeld_.erase(key)) InputInjector::ReleaseKey(key);
            return true;
        }
        case SDL_TEXTINPUT: InputInjector::TypeText(e.text.text); return true;
        default: return false;
    }
}

void WindowInput::Press(int sdlButton, Vector2 at) {
    pointer_ = at;
    const int button = HostButton(sdlButton);
    if (button < 0 || (buttonsHeld_ & Bit(sdlButton))) return;
    buttonsHeld_ |= Bit(sdlButton);
    InputInjector::MoveMouse(at);
    InputInjector::PressMouseButton(button);
    // The fingers this button puts down: the first for the left, both with Ctrl or for the right.
    const bool ctrl = std::any_of(keysHeld_.begin(), keysHeld_.end(), IsCtrl);
    bool wants[kFingers] = {sdlButton == SDL_BUTTON_LEFT || sdlButton == SDL_BUTTON_RIGHT,
                            sdlButton == SDL_BUTTON_RIGHT || (sdlButton == SDL_BUTTON_LEFT && ctrl)};
    for (int f = 0; f < kFingers; ++f) {
        // A finger that is already down keeps its owner: while the left button holds finger 0, a
        // right press adds just finger 1, and letting go of the right lifts just that one.
        if (!wants[f] || fingers_[f].down) continue;
        fingers_[f] = {true, sdlButton, FingerPoint(f, at)};
        // Makes Handle hold back this button's release until the next frame. A press that puts no
        // finger down, such as the middle button's, is not marked, so its release can pass at
        // once.
        pressedThisFrame_ |= Bit(sdlButton);
        InputInjector::BeginTouch(f, fingers_[f].at);
    }
}

void WindowInput::MoveFinger(int f) {
    Finger& finger = fingers_[f];
    const Vector2 to = FingerPoint(f, pointer_);
    if (!finger.down || (to.x == finger.at.x && to.y == finger.at.y)) return;
    finger.at = to;
    InputInjector::MoveTouch(f, to);
}

void WindowInput::Release(int sdlButton) {
    const int button = HostButton(sdlButton);
    if (button < 0 || !(buttonsHeld_ & Bit(sdlButton))) return;
    buttonsHeld_ &= ~Bit(sdlButton);
    InputInjector::MoveMouse(pointer_);
    InputInjector::ReleaseMouseButton(button);
    for (int f = 0; f < kFingers; ++f) {
        if (!fingers_[f].down || fingers_[f].owner != sdlButton) continue;
        // The last move has to come while the finger is still marked down, or MoveFinger would
        // skip it and the touch would end at its old place.
        MoveFinger(f);
        InputInjector::EndTouch(f);
        fingers_[f].down = false;
    }
}

void WindowInput::ReleaseAll() {
    for (KeyCode key : keysHeld_) InputInjector::ReleaseKey(key);
    keysHeld_.clear();
    for (int f = 0; f < kFingers; ++f) {
        if (fingers_[f].down) InputInjector::CancelTouch(f);
        fingers_[f].down = false;
    }
    for (int sdlButton : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
        if (buttonsHeld_ & Bit(sdlButton)) InputInjector::ReleaseMouseButton(HostButton(sdlButton));
    buttonsHeld_ = 0;
    // A waiting release belongs to something just let go, and a waiting press would start a new
    // hold after the focus was lost.
    waiting_.clear();
}

}  // namespace Host
