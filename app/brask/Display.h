// The game's display: its window where there is a display, else (for a screenshot) an offscreen
// context, else none (headless). Main thread.
#pragma once

#include <memory>

#include "app/brask/Options.h"

namespace Host {
class Engine;
class ScreenPresenter;
}  // namespace Host

namespace Brask::App {

// Whether a window is to be opened: not with --headless, nor without a display, which is said in
// one line on stderr (the game then runs headless).
bool WantsWindow(const Options& options);

// The presenter of the engine's frames: in a window of the options' size when `window`, else
// offscreen at that size when a screenshot is asked for; none headless. A window or a context that
// cannot be had is one line on stderr, and the game runs headless. The screenshot is set up to take
// the last of the options' frames.
std::unique_ptr<Host::ScreenPresenter> OpenDisplay(Host::Engine& engine, const Options& options, bool window);

}  // namespace Brask::App
