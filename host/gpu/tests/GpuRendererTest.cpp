#include <gtest/gtest.h>

#include "host/gpu/tests/GpuFixture.h"
#include "host/object/GameObject.h"
#include "host/render/Camera.h"
#include "host/render/RenderTexture.h"
#include "host/render/Screen.h"
#include "host/render/ScreenBuffer.h"

namespace {

using namespace Host;
using Testing::Near;

class GpuRendererTest : public Testing::GpuFixture {
protected:
    Camera* MakeCamera(const std::string& name, Color background, Rect rect = {0, 0, 1, 1}, float depth = 0) {
        auto* c = Create(name)->AddComponent<Camera>();
        c->SetClearFlags(Camera::ClearFlags::SolidColor);
        c->SetBackgroundColor(background);
        c->SetRect(rect);
        c->SetDepth(depth);
        return c;
    }
};

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

TEST_F(GpuRendererTest, CamerasClearTheirRectanglesInDepthOrder) {
    // Made in the opposite order of their depths: the deeper camera draws last, over the other.
    MakeCamera("Inset", Color::green(), {0.5f, 0.5f, 0.5f, 0.5f}, 1);
    MakeCamera("Full", Color::red(), {0, 0, 1, 1}, 0);
    // Depth only: the colour below stays.
    Camera* overlay = MakeCamera("Overlay", Color::blue(), {0, 0, 1, 1}, 2);
    overlay->SetClearFlags(Camera::ClearFlags::Depth);

    const FramePixels frame = Frame();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    // The inset is the top right quarter (viewport y counts from the bottom).
    EXPECT_TRUE(Near(frame.At(kWidth - 2, 1), kGreen));
    EXPECT_TRUE(Near(frame.At(kWidth / 2 + 1, kHeight / 2 - 1), kGreen));
    EXPECT_TRUE(Near(frame.At(1, 1), kRed));
    EXPECT_TRUE(Near(frame.At(kWidth - 2, kHeight - 2), kRed));
    EXPECT_TRUE(Near(frame.At(kWidth / 2 - 1, kHeight / 2 - 1), kRed));
}

TEST_F(GpuRendererTest, ADisabledCameraDrawsNothingAndATargetTextureCameraLeavesTheScreen) {
    MakeCamera("Screen", Color::red());
    MakeCamera("Off", Color::green(), {0, 0, 1, 1}, 5)->SetEnabled(false);
    auto texture = std::make_shared<RenderTexture>(16, 8, 24);
    MakeCamera("Preview", Color::blue(), {0, 0, 1, 1}, 9)->SetTargetTexture(texture);

    const FramePixels frame = Frame();
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}})
        EXPECT_TRUE(Near(frame.At(x, y), kRed)) << x << "," << y;
    const FramePixels preview = renderer().ReadPixels(*texture);
    ASSERT_EQ(preview.width, 16);
    ASSERT_EQ(preview.height, 8);
    EXPECT_TRUE(Near(preview.At(0, 0), kBlue));
    EXPECT_TRUE(Near(preview.At(15, 7), kBlue));
    EXPECT_TRUE(texture->IsCreated());
}

TEST_F(GpuRendererTest, AFrameOfTheScreensSizeIsWhatTheScreenBufferReads) {
    Screen::SetResolution(kWidth, kHeight, false);
    MakeCamera("Bottom", Color::red(), {0, 0, 1, 0.5f});
    MakeCamera("Top", Color::green(), {0, 0.5f, 1, 0.5f});
    Frame();
    // The screen buffer counts from the bottom left.
    EXPECT_TRUE(Near(ScreenBuffer::GetPixel(3, 2), kRed));
    EXPECT_TRUE(Near(ScreenBuffer::GetPixel(3, kHeight - 2), kGreen));

    // Another size is not the screen's: the buffer keeps the last frame.
    Screen::SetResolution(kWidth * 2, kHeight, false);
    ScreenBuffer::Fill({1, 2, 3, 255});
    Frame();
    EXPECT_EQ(ScreenBuffer::GetPixel(3, 2), (Color32{1, 2, 3, 255}));
}

}  // namespace
