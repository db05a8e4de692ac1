// Host::InputState: the input of the running host for the current frame (keys, mouse, touches)
// and the injected changes waiting for the next one. Created with the first use on a host and
// gone when it shuts down; it moves to the next frame at FrameStart (HookOrder::Input). Main thread.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/input/KeyCode.h"
#include "host/input/Touch.h"

namespace Host {

class EngineContext;

class InputState {
public:
    static constexpr int kMouseButtons = 3;

    InputState() = default;
    // The host's state, moved on by its FrameStart hook.
    explicit InputState(EngineContext& engine);

    // The running host's state (a still, empty one when no host runs).
    static InputState& Current();

    // --- what the current frame reads ---------------------------------------------------
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    bool mouseHeld[kMouseButtons] = {}, mouseDown[kMouseButtons] = {}, mouseUp[kMouseButtons] = {};
    Vector2 mousePosition, mouseDelta, scrollDelta;
    std::vector<Touch> touches;
    // The text typed this frame (UTF-8): '\b' for a backspace, '\n' for return or enter.
    std::string inputString;

    // --- changes for the next frame, in the order they were made ------------------------
    enum class Change {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        Text
    };
    void Queue(Change change, int code, Vector2 value = {});
    // Text typed, read by the next frame's inputString.
    void QueueText(std::string_view text);
    void ClearQueued() { queued_.clear(); }

    // Moves to the next frame: this frame's transitions end, the queued changes apply.
    void Advance();

private:
    struct Queued {
        Change change;
        int code;
        Vector2 value;
        std::string text;
    };
    void Apply(const Queued& q);
    Touch* FindTouch(int fingerId);
    std::vector<Queued> queued_;
};
HOST_ENUM_NAMES(InputState::Change, KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Scroll, TouchBegin, TouchMove,
                TouchEnd, TouchCancel);

}  // namespace Host
