/*
 * Drives the GPU renderer from the engine's frame callbacks and saves one chosen frame as a PNG. A
 * factory builds the presenter around a window or an offscreen context, and Start creates the
 * renderer and registers with the engine. BeforeFrame then handles window events, while AfterFrame
 * draws, takes a pending screenshot and swaps. A screenshot request is only stored state until
 * AfterFrame finds its frame has come.
 */
#include "host/window/ScreenPresenter.h"

#include <GLES3/gl3.h>

#include <string_view>
#include <utility>

#include "host/base/Bytes.h"
#include "host/base/Log.h"
#include "host/gpu/OffscreenContext.h"
#include "host/loop/Application.h"
#include "host/render/ImageFormats.h"
#include "host/render/Screen.h"
#include "host/storage/AtomicFile.h"
#include "host/window/Window.h"

namespace Host {

// An empty frame is refused before encoding, so neither the encoder nor the file at the path is
// touched.
bool WritePngFile(const std::string& path, const FramePixels& frame, std::string& error) {
    Bytes png;
    if (frame.width < 1 || frame.height < 1) {
        error = "no frame was drawn";
        return false;
    }
    if (!ImageFormats::WritePng(frame.width, frame.height, frame.pixels.data(), png, error)) return false;
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error);
}

ScreenPresenter::ScreenPresenter(Engine& engine, std::unique_ptr<Window> window,
                                 std::unique_ptr<OffscreenContext> offscreen)
    : engine_(engine), window_(std::move(window)), offscreen_(std::move(offscreen)) {}

std::unique_ptr<ScreenPresenter> ScreenPresenter::InWindow(Engine& engine, std::unique_ptr<Window> window,
                                                           std::string& error) {
    // The constructor is private, which rules out make_unique. If Start fails, dropping this
    // pointer also destroys the window it was given.
    std::unique_ptr<ScreenPresenter> p(new ScreenPresenter(engine, std::move(window), nullptr));
    if (!p->Start(error)) return nullptr;
    return p;
}

std::unique_ptr<ScreenPresenter> ScreenPresenter::Offscreen(Engine& engine, int width, int height, std::string& error) {
    auto context = OffscreenContext::Create(width, height, error);
    if (!context) return nullptr;
    Screen::SetDisplaySize(width, height);
    std::unique_ptr<ScreenPresenter> p(new ScreenPresenter(engine, nullptr, std::move(context)));
    if (!p->Start(error)) return nullptr;
    return p;
}

bool ScreenPresenter::Start(std::string& error) {
    if (window_ && !window_->MakeCurrent()) {
        error = "the window's GL context cannot be made current";
        return false;
    }
    renderer_ = std::make_unique<GpuRenderer>();
    if (!renderer_->Init(error)) {
        renderer_.reset();
        return false;
    }
    // Registration comes last, so the engine never calls a presenter whose renderer failed to
    // start.
    engine_.SetPresenter(this);
    return true;
}

// Another presenter may have taken over since, so only its own registration is removed. The
// context is made current before the renderer goes, because GL objects are deleted in whichever
// context is current.
ScreenPresenter::~ScreenPresenter() {
    if (engine_.presenter() == this) engine_.SetPresenter(nullptr);
    if (window_) window_->MakeCurrent();
    if (offscreen_) offscreen_->MakeCurrent();
    renderer_.reset();
}

// A new request replaces a pending one and clears the previous result.
void ScreenPresenter::TakeScreenshot(std::string path, std::int64_t lastFrame) {
    shotPath_ = std::move(path);
    shotFrame_ = lastFrame;
    shotPending_ = true;
    written_ = false;
    shotError_.clear();
}

void ScreenPresenter::BeforeFrame() {
    if (window_) window_->PumpEvents();
}

void ScreenPresenter::Draw(int width, int height, unsigned framebuffer) {
    // What no camera draws is black, as on a phone's screen.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    renderer_->Draw(engine_.world(), width, height, framebuffer);
}

void ScreenPresenter::AfterFrame() {
    // The comparison is >= so that a frame already passed still counts: asking for 10 while the
    // count is 12 takes the next frame presented. With a negative number only a quit triggers the
    // shot.
    const bool last = Application::IsQuitRequested() || (shotFrame_ >= 0 && engine_.time().frameCount >= shotFrame_);
    const bool shoot = shotPending_ && last;
    if (window_) {
        Draw(window_->width(), window_->height(), 0);
        // The pixels are read before the swap, since the back buffer's contents are undefined
        // after it.
        if (shoot) WriteScreenshot();
        window_->Swap();
    } else if (shoot) {
        Draw(offscreen_->width(), offscreen_->height(), offscreen_->framebuffer());
        WriteScreenshot();
    }
}

void ScreenPresenter::WriteScreenshot() {
    // Cleared before the attempt, so a failed write is reported once and not repeated every frame.
    shotPending_ = false;
    const FramePixels frame = renderer_->ReadPixels();
    if (!WritePngFile(shotPath_, frame, shotError_)) {
        // The error string holds the bare reason first and is then wrapped, as in "cannot write
        // the screenshot a.png: no frame was drawn".
        shotError_ = "cannot write the screenshot " + shotPath_ + ": " + shotError_;
        Log::Error(shotError_);
        return;
    }
    written_ = true;
    Log::Info("Screenshot: " + shotPath_ + " (" + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
              ")");
}

}  // namespace Host
