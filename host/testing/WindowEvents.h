// Host::Testing::WindowEvents: a test's mouse, keyboard and typing as SDL events pushed into a
// window's queue, read by the window as a person's input would be. While it lives, SDL keeps only
// the test's own mouse: the virtual display's pointer, which SDL also reports as it enters the
// window, would move the fingers the test puts down. For tests linking host_window. Main thread.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace Host::Testing {

class WindowEvents {
public:
    static constexpr Uint32 kScriptedMouse = 77;

    explicit WindowEvents(Uint32 windowId) : windowId_(windowId) { SDL_SetEventFilter(OnlyScriptedMouse, nullptr); }
    ~WindowEvents() { SDL_SetEventFilter(nullptr, nullptr); }
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    Uint32 windowId() const { return windowId_; }

    static void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A motion (the button unused) or a button's press or release at window point (x, y).
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) const {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId_;
            e.motion.which = kScriptedMouse;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId_;
            e.button.which = kScriptedMouse;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode sym, bool repeat = false) const {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId_;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        Push(e);
    }
    // UTF-8 text as typed (one event holds at most 31 bytes).
    void Type(const char* text) const {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId_;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        Push(e);
    }
    void WindowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId_;
        e.window.event = what;
        Push(e);
    }

private:
    static int OnlyScriptedMouse(void*, SDL_Event* e) {
        switch (e->type) {
            case SDL_MOUSEMOTION: return e->motion.which == kScriptedMouse;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: return e->button.which == kScriptedMouse;
            default: return 1;
        }
    }

    Uint32 windowId_;
};

}  // namespace Host::Testing
