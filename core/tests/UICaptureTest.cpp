#include <gtest/gtest.h>

#include <string>

#include "core/Runtime/UI/QorThinWidgets.h"
#include "core/Runtime/UI/UICapture.h"
#include "core/Runtime/UI/UIFixOldPrefabNestedCanvas.h"
#include "host/render/ImageConversion.h"
#include "host/render/Screen.h"
#include "host/render/ScreenBuffer.h"
#include "host/render/Texture.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Canvas.h"

namespace {

using Host::Color32;
using Host::Rect;
using Qor::UI::QorRawImage;
using Qor::UI::UICapture;

class UICaptureTest : public Host::Testing::UiFixture {
protected:
    // The base SetUp runs first because it supplies the canvas used below.
    void SetUp() override {
        UiFixture::SetUp();
        Host::Screen::SetResolution(1080, 1920);
        // A border of 20 x 10 pixels in red around a blue screen.
        Host::ScreenBuffer::Fill(kRed);
        // Painted after the red so that it covers x 20 to 1059 and y 10 to 1909. That leaves 1080
        // - 20 - 1040 = 20 red columns on the right and 1920 - 10 - 1900 = 10 red rows at the far
        // edge, the same as on the near sides.
        Host::ScreenBuffer::Fill(20, 10, 1040, 1900, kBlue);
        auto* g = MakeRect("Capture", canvas->transform(), {}, {100, 100})->gameObject();
        image = g->AddComponent<QorRawImage>();
        capture = g->AddComponent<UICapture>();
    }

    // Pixels lie row by row, so (x, y) is at y * width + x. There is no range check: callers must
    // stay inside the texture.
    static Color32 At(const Host::Texture2D& t, int x, int y) {
        return t.GetPixels32()[static_cast<std::size_t>(y) * t.width() + x];
    }

    static constexpr Color32 kRed{255, 0, 0, 255};
    static constexpr Color32 kBlue{0, 0, 255, 255};
    QorRawImage* image = nullptr;
    UICapture* capture = nullptr;
};

TEST_F(UICaptureTest, CaptureFrameMakesTheTextureOnceAndShowsIt) {
    // The fractions are dropped: 40.7 x 20.2 gives a texture of 40 x 20. Texel (0, 0) is screen
    // pixel (10, 5), in the border, and texel (10, 5) is screen pixel (20, 10), the first blue
    // one.
    capture->CaptureFrame(Rect(10, 5, 40.7f, 20.2f));
    const auto texture = capture->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 40);
    EXPECT_EQ(texture->height(), 20);
    EXPECT_EQ(texture->format(), Host::TextureFormat::RGB565);
    EXPECT_EQ(texture->mipmapCount(), 1);
    EXPECT_EQ(texture->filterMode(), Host::FilterMode::Bilinear);
    EXPECT_EQ(texture->updateCount(), 1u);
    EXPECT_EQ(image->texture(), texture);
    EXPECT_EQ(At(*texture, 0, 0), kRed);
    EXPECT_EQ(At(*texture, 10, 5), kBlue);

    // A later capture of another size reuses the texture: it stays 40 wide, and only its contents
    // and update count change.
    capture->CaptureScreen(Rect(500, 500, 80, 80));
    EXPECT_EQ(capture->texture(), texture);
    EXPECT_EQ(texture->width(), 40);
    EXPECT_EQ(texture->updateCount(), 2u);
    EXPECT_EQ(At(*texture, 0, 0), kBlue);
}

TEST_F(UICaptureTest, CaptureScreenUIReadsTheInsetScreenAndWritesTheJpeg) {
    capture->CaptureFrame(Rect(0, 0, 1040, 1900));
    std::string fileName;
    // The rect's own size does not count: (20, 10, 1040, 1900) is read.
    const Host::Bytes bytes = capture->CaptureScreenUI(Rect(20, 10, 1, 1), fileName);
    const auto texture = capture->texture();
    EXPECT_EQ(At(*texture, 0, 0), kBlue);
    // The last texel is screen pixel (1059, 1909), the last blue one, so a read shifted or
    // enlarged by one pixel would show red here.
    EXPECT_EQ(At(*texture, 1039, 1899), kBlue);
    EXPECT_EQ(fileName, Host::Folders::Persistent() + "/ScreenShot.jpg");
    const auto written = Host::ReadWholeFile(fileName);
    ASSERT_TRUE(written);
    EXPECT_EQ(Host::Bytes(written->begin(), written->end()), bytes);
    Host::Texture2D decoded;
    ASSERT_TRUE(Host::ImageConversion::LoadImage(decoded, bytes));
    // Only the size is compared after decoding, since JPEG does not keep exact pixel values.
    EXPECT_EQ(decoded.width(), 1040);
    EXPECT_EQ(decoded.height(), 1900);

    // A second capture replaces the file.
    Host::ScreenBuffer::Fill(kRed);
    std::string second;
    const Host::Bytes again = capture->CaptureScreenUI(Rect(20, 10, 0, 0), second);
    EXPECT_EQ(second, fileName);
    EXPECT_NE(again, bytes);
    const auto replaced = Host::ReadWholeFile(fileName);
    ASSERT_TRUE(replaced);
    // Equality with the whole file also shows that no bytes of the first picture remain.
    EXPECT_EQ(Host::Bytes(replaced->begin(), replaced->end()), again);
}

TEST_F(UICaptureTest, WithoutAnEarlierFrameNothingIsCapturedOrWritten) {
    std::string fileName = "unchanged";
    EXPECT_TRUE(capture->CaptureScreenUI(Rect(20, 10, 0, 0), fileName).empty());
    EXPECT_TRUE(capture->SaveImage(fileName).empty());
    // The out parameter must keep its old text when nothing is saved.
    EXPECT_EQ(fileName, "unchanged");
    EXPECT_EQ(
        logs().Count("[UICapture] CaptureScreenUI needs the texture of an earlier CaptureFrame", Host::LogType::Error),
        1);
    EXPECT_FALSE(Host::ReadWholeFile(Host::Folders::Persistent() + "/ScreenShot.jpg"));
}

TEST_F(UICaptureTest, ARectangleLargerThanTheTextureIsClippedWithAnError) {
    // The texture is made 100 x 100 on purpose, far below the 1040 x 1900 that CaptureScreenUI
    // reads on this screen.
    capture->CaptureFrame(Rect(0, 0, 100, 100));
    std::string fileName;
    EXPECT_FALSE(capture->CaptureScreenUI(Rect(20, 10, 0, 0), fileName).empty());
    EXPECT_EQ(logs().Count("Texture2D.ReadPixels: the rectangle", Host::LogType::Error), 1);
    EXPECT_EQ(At(*capture->texture(), 99, 99), kBlue);
}

TEST_F(UICaptureTest, DestroyingTheComponentDestroysItsTexture) {
    capture->CaptureFrame(Rect(0, 0, 10, 10));
    const auto texture = capture->texture();
    world().Destroy(capture);
    Step(1);
    // The texture handle taken before the destruction is what makes this question possible
    // afterwards; the component itself is gone by now.
    EXPECT_FALSE(Host::IsAlive(texture.get()));
}

class CanvasFixTest : public Host::Testing::UiFixture {};

TEST_F(CanvasFixTest, TheOverrideIsOnForOneFrameAfterEachEnabling) {
    auto* nested = MakeCanvas("Nested", 3);
    nested->transform()->SetParent(canvas->transform(), false);
    auto* fix = nested->gameObject()->AddComponent<Qor::UI::UIFixOldPrefabNestedCanvas>();
    // Adding the component already counts as an enabling, so the override is on before any frame
    // has run.
    EXPECT_TRUE(nested->overrideSorting());
    Step(1);
    EXPECT_FALSE(nested->overrideSorting());

    // Twice in one frame: still off on the next frame.
    fix->SetEnabled(false);
    fix->SetEnabled(true);
    fix->SetEnabled(false);
    fix->SetEnabled(true);
    EXPECT_TRUE(nested->overrideSorting());
    Step(1);
    EXPECT_FALSE(nested->overrideSorting());
    // One more frame shows that nothing left over from the repeated enabling switches the override
    // on again.
    Step(1);
    EXPECT_FALSE(nested->overrideSorting());

    // Without a canvas the component does nothing.
    auto* bare = Create("Bare")->AddComponent<Qor::UI::UIFixOldPrefabNestedCanvas>();
    // There is nothing to compare here; the row passes when the call and the following frame run
    // without a canvas to act on.
    bare->SetOverrideSorting(true);
    Step(1);
}

}  // namespace
