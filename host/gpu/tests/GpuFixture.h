// Host::Testing::GpuFixture: a running host with an offscreen GL ES 3 context and a GPU renderer
// in it, and helpers that draw a frame and read its pixels. A context that cannot be had fails
// the test: CI has Mesa's software driver, so that is a fault, never a reason to skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/gpu/GpuRenderer.h"
#include "host/gpu/OffscreenContext.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/testing/ContentFixture.h"

namespace Host::Testing {

class GpuFixture : public ContentFixture {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        ContentFixture::SetUp();
        // Mesa's software driver rasterises on the calling thread and keeps no shader cache on
        // disk: no driver threads run beside the test, and nothing is written outside it. (The
        // leak check's crash at exit has another cause: NO_LEAK_CHECK in cmake/BraskModule.cmake.)
        ::setenv("LP_NUM_THREADS", "0", 0);
        ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        // The screen is the frame's size, so that cameras place points where the frame has them.
        Screen::SetResolution(kWidth, kHeight, false);
        std::string error;
        context_ = OffscreenContext::Create(kWidth, kHeight, error);
        ASSERT_NE(context_, nullptr) << error;
        renderer_ = std::make_unique<GpuRenderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
    }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
        ContentFixture::TearDown();
    }

    // Steps one frame and draws it; the frame's pixels, top row first.
    FramePixels Frame() {
        Step();
        renderer_->Draw(world(), kWidth, kHeight, context_->framebuffer());
        return renderer_->ReadPixels();
    }

    GpuRenderer& renderer() { return *renderer_; }

    // The frame's pixel where `camera` shows the world point.
    static Color32 Seen(const FramePixels& frame, const Camera& camera, Vector3 world) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        return frame.At(static_cast<int>(s.x), frame.height - 1 - static_cast<int>(s.y));
    }

private:
    std::unique_ptr<OffscreenContext> context_;
    // Made in the context and dropped before it, so that it frees its GL objects there.
    std::unique_ptr<GpuRenderer> renderer_;
};

// Within `tolerance` per channel (alpha left out).
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 8) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << "), expected ("
               << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ") within " << tolerance;
    return ::testing::AssertionSuccess();
}

}  // namespace Host::Testing
