// Host::Application: the running app's state as the system sees it: playing, quit request, pause
// and focus, and the quitting notification for plain code. Main thread.
#pragma once

#include "host/base/Event.h"

namespace Host {

class Application {
public:
    // True while a host runs its loop (false in tool mode, where destroys are immediate).
    static bool IsPlaying();
    // Asks the loop to stop after the current frame.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static bool IsPaused();
    static bool IsFocused();

    // Raised once when the app quits, after the components' OnApplicationQuit.
    static Event<>& Quitting();
    // Raised with the new state when the app pauses or resumes, gains or loses focus.
    static Event<bool>& PauseChanged();
    static Event<bool>& FocusChanged();

    struct State {
        bool playing = true;
        bool quitRequested = false;
        int exitCode = 0;
        bool paused = false;
        bool focused = true;
        Event<> quitting;
        Event<bool> pauseChanged;
        Event<bool> focusChanged;
    };
    static State* Current();
    static void SetCurrent(State* state);
};

}  // namespace Host
