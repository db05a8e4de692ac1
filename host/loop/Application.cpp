/*
 * Answers app-state calls from the State last given to SetCurrent, which is kept as a plain
 * pointer and not owned here. With none set, Quit and the events use a shared static State, whose
 * contents do not pass to a host set later.
 */
#include "host/loop/Application.h"

namespace Host {

namespace {
Application::State* g_app = nullptr;
// Used when no host runs, so that subscribing never fails.
Application::State& Fallback() {
    static Application::State s;
    return s;
}
Application::State& S() { return g_app ? *g_app : Fallback(); }
}  // namespace

Application::State* Application::Current() { return g_app; }
void Application::SetCurrent(State* s) { g_app = s; }

// Tests g_app itself instead of going through S(), because the fallback State has playing set to
// true by default.
bool Application::IsPlaying() { return g_app && g_app->playing; }
void Application::Quit(int exitCode) {
    S().quitRequested = true;
    S().exitCode = exitCode;
}
bool Application::IsQuitRequested() { return S().quitRequested; }
bool Application::IsPaused() { return S().paused; }
bool Application::IsFocused() { return S().focused; }
Event<>& Application::Quitting() { return S().quitting; }
Event<bool>& Application::PauseChanged() { return S().pauseChanged; }
Event<bool>& Application::FocusChanged() { return S().focusChanged; }

}  // namespace Host
