// Host::OffscreenContext: a GL ES 3 context with no window, through EGL (Mesa's surfaceless
// platform, else a pbuffer on the default display), and a framebuffer of a fixed size to draw
// into: for tests, screenshots and hosts without a display. Main thread (the thread that made it
// current).
#pragma once

#include <memory>
#include <string>

namespace Host {

class OffscreenContext {
public:
    // A current context with a width x height colour and depth framebuffer bound; none and one
    // line in `error` when no GL ES 3 context can be had (the caller then runs headless).
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current on this thread and binds its framebuffer; false when EGL refuses.
    bool MakeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    // The GL name of the framebuffer to draw into (GpuRenderer::Draw's target).
    unsigned framebuffer() const { return framebuffer_; }

private:
    struct Egl;
    OffscreenContext();
    bool MakeFramebuffer(int width, int height, std::string& error);

    std::unique_ptr<Egl> egl_;
    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
};

}  // namespace Host
