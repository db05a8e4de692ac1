/*
 * Picks where frames are shown, stepping down from a window to an offscreen context to nothing.
 * WantsWindow gives the answer that OpenDisplay takes as `window`. A failure is a line on stderr
 * and at worst a null presenter.
 */
#include "app/brask/Display.h"

#include <cstdio>
#include <string>
#include <utility>

#include "host/engine/Engine.h"
#include "host/window/ScreenPresenter.h"
#include "host/window/Window.h"

namespace Brask::App {

bool WantsWindow(const Options& options) {
    if (options.headless) return false;
    std::string why;
    if (Host::Window::DisplayAvailable(why)) return true;
    std::fprintf(stderr, "brask: no display (%s); running headless\n", why.c_str());
    return false;
}

std::unique_ptr<Host::ScreenPresenter> OpenDisplay(Host::Engine& engine, const Options& options, bool window) {
    std::string error;
    std::unique_ptr<Host::ScreenPresenter> presenter;
    if (window) {
        // Either step may fail, and both report through `error`, so the one line below covers
        // both.
        if (auto w = Host::Window::Open(engine, "Brask", options.windowWidth, options.windowHeight, error))
            presenter = Host::ScreenPresenter::InWindow(engine, std::move(w), error);
        if (!presenter) std::fprintf(stderr, "brask: %s; running headless\n", error.c_str());
    }
    // Also reached when the window failed, so a screenshot can still be drawn.
    if (!presenter && !options.screenshot.empty()) {
        presenter = Host::ScreenPresenter::Offscreen(engine, options.windowWidth, options.windowHeight, error);
        if (!presenter) std::fprintf(stderr, "brask: no screenshot can be drawn: %s\n", error.c_str());
    }
    // The frame is absolute: at frameCount 10 with 5 frames to run it is 15. Without a frame limit
    // -1 is passed.
    if (presenter && !options.screenshot.empty())
        presenter->TakeScreenshot(options.screenshot,
                                  options.frames >= 0 ? engine.time().frameCount + options.frames : -1);
    return presenter;
}

}  // namespace Brask::App
