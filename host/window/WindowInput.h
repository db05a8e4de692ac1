// Host::WindowInput: a desktop window's mouse, keyboard and typing as the host's input, the way a
// phone's player would give them. The left button is one finger; the right button, or Ctrl held
// as the left goes down, gives two, the second mirrored through the screen's centre, so that moving
// the mouse pinches or turns them. The buttons are also the mouse's, keys come by their KeyCode
// (Escape is the phone's back key), and typed text, backspace and return make the frame's input
// string. A finger lifted in the frame it touched down is lifted on the next, so that its press is
// seen. Main thread.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <set>
#include <vector>

#include "host/base/Vector2.h"
#include "host/input/KeyCode.h"

namespace Host {

class WindowInput {
public:
    // The window's size in its own coordinates (events' positions), which map onto the screen's
    // pixels from the bottom left.
    void SetWindowSize(int width, int height);
    // Before each frame's events: what waited from the last frame goes first.
    void BeginFrame();
    // One event of the window; false when it is no input.
    bool Handle(const SDL_Event& event);
    // Lets go of every key, button and finger held through the window (it lost the focus, so their
    // releases go elsewhere): fingers are cancelled.
    void ReleaseAll();

    // The host's key for an SDL key code; None for a key the host does not know.
    static KeyCode KeyOf(std::int32_t sdlKey);
    // A window position as screen pixels, and its mirror through the screen's centre.
    Vector2 ScreenPoint(int x, int y) const;
    static Vector2 Mirrored(Vector2 screenPoint);

private:
    static constexpr int kFingers = 2;
    struct Finger {
        bool down = false;
        int owner = 0;  // the mouse button (SDL's number) that put it down
        Vector2 at;     // where the input has it, in screen pixels
    };
    bool Apply(const SDL_Event& event);
    void Press(int sdlButton, Vector2 at);
    void Release(int sdlButton);
    // The finger to where the pointer puts it, when it is down and that is elsewhere.
    void MoveFinger(int finger);
    Vector2 FingerPoint(int finger, Vector2 at) const { return finger == 0 ? at : Mirrored(at); }

    int windowWidth_ = 1;
    int windowHeight_ = 1;
    Vector2 pointer_;
    Finger fingers_[kFingers];
    int buttonsHeld_ = 0;  // bit per SDL button
    std::set<KeyCode> keysHeld_;
    // The buttons whose press put a finger down this frame, and the events held for the next one.
    int pressedThisFrame_ = 0;
    std::vector<SDL_Event> waiting_;
};

}  // namespace Host
