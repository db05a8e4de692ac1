/*
 * Checks the path from the screen's pixels to an encoded image. Tests paint rectangles into
 * ScreenBuffer, copy part of it into a Texture2D with ReadPixels, and compare the texture or the
 * JPEG made from it. The screen, the buffer and the textures all count rows from the bottom.
 * Rectangles that do not fit are cut down and reported in the log, so several tests check messages
 * as well as pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/render/ImageConversion.h"
#include "host/render/Screen.h"
#include "host/render/ScreenBuffer.h"
#include "host/render/Texture.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

class ScreenCaptureTest : public Testing::HostFixture {
protected:
    // Every test starts from a 40 x 30 screen, the size the clipping numbers below are worked out
    // for.
    void SetUp() override {
        HostFixture::SetUp();
        Screen::SetResolution(40, 30);
    }

    // The texture's pixel at (x, y) from the bottom left.
    static Color32 At(const Texture2D& t, int x, int y) {
        // Pixels lie row by row from the bottom, so (1, 2) in a texture 10 wide is element 21. The
        // index is not checked here: the texture must hold pixels and (x, y) must lie inside it.
        return t.GetPixels32()[static_cast<std::size_t>(y) * t.width() + x];
    }
};

const Color32 kBlack{0, 0, 0, 255};
// No colour channel survives RGB565 unchanged, and the alpha is not 255, so a lost bit or a kept
// alpha shows up in a comparison.
const Color32 kOdd{0x8D, 0x47, 0xF3, 0x20};

TEST_F(ScreenCaptureTest, TheBufferFollowsTheScreenAndClipsWhatIsPutThere) {
    EXPECT_EQ(ScreenBuffer::GetPixel(3, 3), kBlack);
    // Asks for x from -5 to 4 and y from 28 to 37. What remains on the screen is x from 0 to 4 and
    // y from 28 to 29, and the checks below probe both sides of those edges.
    ScreenBuffer::Fill(-5, 28, 10, 10, kOdd);
    EXPECT_EQ(ScreenBuffer::GetPixel(0, 29), kOdd);
    EXPECT_EQ(ScreenBuffer::GetPixel(4, 28), kOdd);
    EXPECT_EQ(ScreenBuffer::GetPixel(5, 28), kBlack);
    EXPECT_EQ(ScreenBuffer::GetPixel(4, 27), kBlack);
    EXPECT_EQ(ScreenBuffer::GetPixel(4, 30), kBlack);  // outside
    ScreenBuffer::SetPixel(-1, 0, kOdd);               // ignored

    Screen::SetResolution(20, 20);
    EXPECT_EQ(ScreenBuffer::width(), 20);
    EXPECT_EQ(ScreenBuffer::GetPixel(0, 19), kBlack);
}

TEST_F(ScreenCaptureTest, AnRgb565TextureReadsTheScreenAtItsPrecisionFromTheBottomLeft) {
    ScreenBuffer::Fill(kBlack);
    ScreenBuffer::Fill(10, 5, 2, 1, kOdd);
    Texture2D texture(8, 4, TextureFormat::RGB565, false);
    EXPECT_EQ(texture.format(), TextureFormat::RGB565);
    EXPECT_EQ(texture.mipmapCount(), 1);
    // 8 x 4, 4 x 2, 2 x 1 and 1 x 1 make four levels.
    EXPECT_EQ(Texture2D(8, 4, TextureFormat::RGBA32, true).mipmapCount(), 4);
    texture.ReadPixels(Rect(10, 5, 8, 4), 0, 0);
    // 5 bits of red and blue, 6 of green, widened by repeating the top bits; no alpha.
    const Color32 kept{0x8C, 0x45, 0xF7, 255};
    // Red 0x8D keeps its top five bits, 17, and widens to 17 * 8 + 4 = 0x8C. Green 0x47 keeps six
    // bits, 17, giving 17 * 4 + 1 = 0x45. Blue 0xF3 keeps 30, giving 30 * 8 + 7 = 0xF7.
    EXPECT_EQ(At(texture, 0, 0), kept);
    EXPECT_EQ(At(texture, 1, 0), kept);
    EXPECT_EQ(At(texture, 2, 0), kBlack);
    EXPECT_EQ(At(texture, 0, 1), kBlack);
    EXPECT_EQ(logs().Messages(LogType::Error).size(), 0u);
}

TEST_F(ScreenCaptureTest, ARectangleBeyondTheScreenOrTheTextureIsClippedWithAnError) {
    struct Row {
        const char* name;
        Rect source;
        int destX, destY;
        // The texture's pixels that must have been read (the rest stays clear).
        int readX0, readY0, readX1, readY1;
        bool clipped;
    };
    // A 10 x 10 texture over a 40 x 30 screen that is all kOdd.
    const Row rows[] = {
        {"inside", {5, 5, 10, 10}, 0, 0, 0, 0, 10, 10, false},
        {"left and below the screen", {-3, -2, 10, 10}, 0, 0, 3, 2, 10, 10, true},
        {"beyond the screen's top right", {35, 25, 10, 10}, 0, 0, 0, 0, 5, 5, true},
        {"larger than the texture", {0, 0, 40, 30}, 0, 0, 0, 0, 10, 10, true},
        {"offset into the texture", {0, 0, 10, 10}, 4, 6, 4, 6, 10, 10, true},
        {"empty", {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, false},
        {"far beyond", {-1e30f, 0, 1e30f, 1e30f}, 0, 0, 0, 0, 0, 0, true},
    };
    // The last row's values lie far beyond the range of int, and converting such a float to int is
    // undefined in C++. Its right edge is -1e30 + 1e30 = 0, so nothing of the screen is covered.
    ScreenBuffer::Fill(kOdd);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the log makes the count at the end of the loop belong to this row alone.
        logs().Clear();
        Texture2D texture(10, 10, TextureFormat::RGBA32, false);
        texture.ReadPixels(row.source, row.destX, row.destY);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool read = x >= row.readX0 && x < row.readX1 && y >= row.readY0 && y < row.readY1;
                ASSERT_EQ(At(texture, x, y), read ? kOdd : Color32(0, 0, 0, 0)) << x << ", " << y;
            }
        }
        EXPECT_EQ(logs().Count("Texture2D.ReadPixels: the rectangle", LogType::Error), row.clipped ? 1 : 0);
    }
}

TEST_F(ScreenCaptureTest, ApplyCountsAndATextureWithoutPixelsReadsNothing) {
    Texture2D texture(4, 4, TextureFormat::RGB565, false);
    texture.Apply();
    // The second argument gives up the readable pixels. The call still counts as an update, but
    // GetPixels32 is empty afterwards.
    texture.Apply(false, true);
    EXPECT_EQ(texture.updateCount(), 2u);
    EXPECT_FALSE(texture.isReadable());
    EXPECT_TRUE(texture.GetPixels32().empty());
    texture.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    // A texture made from a size alone holds no pixels either, so each of the two ReadPixels calls
    // logs one error.
    Texture2D sized(4, 4);
    sized.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    EXPECT_EQ(logs().Count("holds no readable pixels", LogType::Error), 2);
    EXPECT_EQ(ImageConversion::EncodeToJPG(sized), std::nullopt);
    EXPECT_EQ(logs().Count("EncodeToJPG: the texture holds no readable pixels.", LogType::Warning), 1);
}

TEST_F(ScreenCaptureTest, ACaptureEncodesToAJpegOfItsSizeAndColours) {
    // Left half red, right half blue, the top rows green: solid areas survive the encoding.
    ScreenBuffer::Fill(0, 0, 20, 30, {255, 0, 0, 255});
    ScreenBuffer::Fill(20, 0, 20, 30, {0, 0, 255, 255});
    // Painted last, so it covers the top ten rows of both halves.
    ScreenBuffer::Fill(0, 20, 40, 10, {0, 255, 0, 255});
    Texture2D texture(40, 30, TextureFormat::RGB565, false);
    texture.ReadPixels(Rect(0, 0, 40, 30), 0, 0);
    const auto jpeg = ImageConversion::EncodeToJPG(texture);
    ASSERT_TRUE(jpeg);
    ASSERT_GE(jpeg->size(), 4u);
    // A JPEG stream starts with the bytes FF D8.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);

    Texture2D decoded;
    ASSERT_TRUE(ImageConversion::LoadImage(decoded, *jpeg));
    EXPECT_EQ(decoded.width(), 40);
    EXPECT_EQ(decoded.height(), 30);
    // JPEG is lossy, so channels may differ by up to 23. The bytes are promoted to int before the
    // subtraction, so a negative difference is handled by abs.
    const auto near = [](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
    };
    EXPECT_TRUE(near(At(decoded, 5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(At(decoded, 34, 5), {0, 0, 255, 255}));
    // Green has to come back at the top: an image flipped on the way through the encoder or the
    // decoder would fail here.
    EXPECT_TRUE(near(At(decoded, 20, 26), {0, 255, 0, 255}));
    // A lower quality gives fewer bytes.
    EXPECT_LT(ImageConversion::EncodeToJPG(texture, 10)->size(), ImageConversion::EncodeToJPG(texture, 100)->size());
}

}  // namespace
