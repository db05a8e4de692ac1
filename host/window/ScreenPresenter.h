// Host::ScreenPresenter: shows an engine's frames with the GPU renderer: in a window, drawing and
// swapping after every frame (the window's events handled before it), or offscreen, drawing only
// the frame a screenshot takes (a host without a display). The screenshot is the last frame (the
// frame count asked for, or the one during which the app asked to quit) written as a PNG file.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/engine/Engine.h"
#include "host/gpu/GpuRenderer.h"

namespace Host {

class OffscreenContext;
class Window;

class ScreenPresenter : public FramePresenter {
public:
    // Presents the engine's frames in the window, or offscreen at width x height (the Screen takes
    // that size); none, with one line in `error`, when the renderer cannot start in the context.
    static std::unique_ptr<ScreenPresenter> InWindow(Engine& engine, std::unique_ptr<Window> window,
                                                     std::string& error);
    static std::unique_ptr<ScreenPresenter> Offscreen(Engine& engine, int width, int height, std::string& error);
    // No longer the engine's presenter.
    ~ScreenPresenter() override;
    ScreenPresenter(const ScreenPresenter&) = delete;
    ScreenPresenter& operator=(const ScreenPresenter&) = delete;

    // Writes the frame whose count is `lastFrame` (negative: none), or the frame during which the
    // app asked to quit, whichever comes first, to `path` as a PNG file.
    void TakeScreenshot(std::string path, std::int64_t lastFrame);
    // The screenshot was written; the reason it was not, after a try.
    bool screenshotWritten() const { return written_; }
    const std::string& screenshotError() const { return shotError_; }

    Window* window() const { return window_.get(); }
    GpuRenderer& renderer() { return *renderer_; }

    void BeforeFrame() override;
    void AfterFrame() override;

private:
    ScreenPresenter(Engine& engine, std::unique_ptr<Window> window, std::unique_ptr<OffscreenContext> offscreen);
    bool Start(std::string& error);
    // Clears the framebuffer and draws the world into it.
    void Draw(int width, int height, unsigned framebuffer);
    void WriteScreenshot();

    Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<OffscreenContext> offscreen_;
    // Made in the context and dropped before it.
    std::unique_ptr<GpuRenderer> renderer_;
    std::string shotPath_;
    std::int64_t shotFrame_ = -1;
    bool shotPending_ = false;
    bool written_ = false;
    std::string shotError_;
};

// The pixels as an 8-bit RGBA PNG file at `path`, written whole or not at all; false with the
// reason in `error`.
bool WritePngFile(const std::string& path, const FramePixels& frame, std::string& error);

}  // namespace Host
