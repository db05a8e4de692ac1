// Host::InputInjector: scripts the player's input frame by frame, for tests and the headless app.
// Changes made now are read on the next frame the host runs (its FrameStart applies them), and
// the transitions they cause (key or button down/up, touch began/ended, movement, scroll) are
// read on that frame only; held keys, buttons and fingers stay until released. Main thread.
#pragma once

#include <string_view>

#include "host/base/Vector2.h"
#include "host/input/KeyCode.h"

namespace Host {

class InputInjector {
public:
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    // Button 0 primary, 1 secondary, 2 middle.
    static void PressMouseButton(int button = 0);
    static void ReleaseMouseButton(int button = 0);
    static void MoveMouse(Vector2 screenPosition);
    static void Scroll(Vector2 delta);
    // Moves the mouse to the point, then presses the button (a click is this, then a release on a
    // later frame).
    static void PressMouseAt(Vector2 screenPosition, int button = 0);

    static void BeginTouch(int fingerId, Vector2 screenPosition);
    static void MoveTouch(int fingerId, Vector2 screenPosition);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);

    // Types UTF-8 text, read by the next frame's Input::inputString ('\b' a backspace, '\n' return).
    static void TypeText(std::string_view text);

    // Drops the changes not yet applied.
    static void ClearPending();
};

}  // namespace Host
