/*
 * Encodes small images in memory, loads them through ImageConversion and compares size, pixels and
 * log lines with what the source image predicts. Good images cover the PNG and JPEG kinds, while
 * bad ones are made by cutting or patching valid bytes, with checksums repaired where the damage
 * has to get past them. Further tests cover encoding back to PNG, the pixel limit and texture
 * assets read from content files. Source images count rows from the top and textures from the
 * bottom, so comparisons go through FromTop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/assets/Resources.h"
#include "host/base/Digest.h"
#include "host/render/ImageConversion.h"
#include "host/render/ImageDecoder.h"
#include "host/render/Texture.h"
#include "host/render/tests/TestImages.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;
using namespace RenderTest;

class ImageConversionTest : public Testing::HostFixture {};

// The largest difference in any one channel, alpha included, so a tolerance bounds each channel by
// itself.
int Distance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// The texture's pixel at (x, y) counted from the top, as in the file.
Color32 FromTop(const Texture2D& texture, int x, int y) {
    // Row 0 of the file is the last row kept: in a texture 3 high and 5 wide, (0, 0) from the top
    // is index 2 * 5 = 10.
    return texture.GetPixels32()[static_cast<std::size_t>(texture.height() - 1 - y) * texture.width() + x];
}

// Takes red as the grey level, which is what the grey cases expect to read back.
Color32 Grey(Color32 c, std::uint8_t a = 255) {
    return {c.r, c.r, c.r, a};
}

const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kYellow{200, 200, 50, 255};

// One encoding that must load: `encode` turns `source` into file bytes, and `expect` maps a source
// pixel to the one the texture should hold, with whatever the format loses already taken out.
struct GoodCase {
    const char* name;
    std::function<Bytes(const Image&)> encode;
    Image source;
    // What each source pixel reads back as.
    std::function<Color32(Color32)> expect;
    // JPEG is lossy: its quadrants are compared at their centres, within this.
    int tolerance = 0;
};

std::vector<GoodCase> GoodCases() {
    // The width of 5 is no multiple of 8, so a 1-bit row ends inside a byte. Unequal sides make
    // swapped dimensions show.
    const Image pattern = Pattern(5, 3);
    const Image quadrants = Quadrants(16, kRed, kGreen, kBlue, kYellow);
    auto same = [](Color32 c) { return c; };
    // Returns an encoder with the kind bound by value, since it is called after this lambda's
    // arguments are gone.
    auto png = [](PngKind kind, bool interlaced = false) {
        return [=](const Image& image) { return EncodePng(image, kind, interlaced); };
    };
    auto jpeg = [](JpegKind kind) { return [=](const Image& image) { return EncodeJpeg(image, kind); }; };
    // An interlaced 5 x 3 PNG has an empty pass, as Adam7's third pass starts at row 4; the 11 x 9
    // image puts pixels in all seven. The 4:2:0 JPEG gets the widest tolerance because its colour
    // is stored at half resolution and bleeds across the quadrant edges.
    return {
        {"png rgba", png(PngKind::Rgba8), pattern, same},
        {"png rgb", png(PngKind::Rgb8), pattern, [](Color32 c) { return Color32(c.r, c.g, c.b, 255); }},
        {"png grey", png(PngKind::Grey8), pattern, [](Color32 c) { return Grey(c); }},
        {"png grey and alpha", png(PngKind::GreyAlpha8), pattern, [](Color32 c) { return Grey(c, c.a); }},
        {"png 1-bit grey", png(PngKind::Grey1), pattern,
         [](Color32 c) { return c.r >= 128 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255); }},
        {"png palette", png(PngKind::Palette), pattern, [](Color32 c) { return Color32(c.r, c.g, c.b, 255); }},
        {"png palette with transparency", png(PngKind::PaletteTransparent), pattern, same},
        {"png 16-bit rgba", png(PngKind::Rgba16), pattern, same},
        {"png 16-bit grey", png(PngKind::Grey16), pattern, [](Color32 c) { return Grey(c); }},
        {"png interlaced rgba", png(PngKind::Rgba8, true), pattern, same},
        {"png interlaced palette", png(PngKind::PaletteTransparent, true), Pattern(11, 9), same},
        {"jpeg", jpeg(JpegKind::YCbCr444), quadrants, same, 8},
        {"jpeg 4:2:0", jpeg(JpegKind::YCbCr420), quadrants, same, 24},
        {"jpeg progressive", jpeg(JpegKind::Progressive), quadrants, same, 8},
        {"jpeg grey", jpeg(JpegKind::Grey), quadrants, [](Color32 c) { return Grey(c); }, 8},
        {"jpeg cmyk", jpeg(JpegKind::Cmyk), quadrants, same, 8},
        {"jpeg ycck", jpeg(JpegKind::Ycck), quadrants, same, 8},
    };
}

TEST_F(ImageConversionTest, EveryFormatReadsAsRgba32FromTheBottomRowUp) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.encode(c.source);
        ASSERT_FALSE(bytes.empty());
        // Starts at another size and without pixels, so the load has to replace both.
        Texture2D texture(1, 1);
        ASSERT_TRUE(ImageConversion::LoadImage(texture, bytes));
        ASSERT_EQ(texture.width(), c.source.width);
        ASSERT_EQ(texture.height(), c.source.height);
        ASSERT_EQ(texture.GetPixels32().size(), c.source.pixels.size());
        EXPECT_TRUE(texture.isReadable());
        std::vector<std::pair<int, int>> points;
        if (c.tolerance == 0) {
            for (int y = 0; y < c.source.height; ++y)
                for (int x = 0; x < c.source.width; ++x) points.emplace_back(x, y);
        } else {
            // For a width of 16, q is 4 and the points are at 4 and 12, the middle of each
            // quadrant and away from the edges, where JPEG errors are largest.
            const int q = c.source.width / 4;
            points = {{q, q}, {3 * q, q}, {q, 3 * q}, {3 * q, 3 * q}};
        }
        for (auto [x, y] : points)
            EXPECT_LE(Distance(FromTop(texture, x, y), c.expect(c.source.At(x, y))), c.tolerance)
                << "at " << x << "," << y;

        // The header alone gives the same size and no pixels.
        Texture2D sized;
        ASSERT_TRUE(ImageConversion::LoadImageHeader(sized, bytes));
        EXPECT_EQ(sized.width(), c.source.width);
        EXPECT_EQ(sized.height(), c.source.height);
        EXPECT_TRUE(sized.GetPixels32().empty());
        EXPECT_FALSE(sized.isReadable());
    }
    // Neither a full load nor a header read may log anything for a good image.
    EXPECT_TRUE(logs().Messages().empty());
}

// The first load gives the texture readable pixels, so that the second, non-readable one has
// something to drop. The size must be that of the second image.
TEST_F(ImageConversionTest, NonReadableKeepsOnlyTheSize) {
    Texture2D texture;
    ASSERT_TRUE(ImageConversion::LoadImage(texture, EncodePng(Pattern(5, 3), PngKind::Rgba8)));
    ASSERT_TRUE(ImageConversion::LoadImage(texture, EncodeJpeg(Pattern(4, 2), JpegKind::YCbCr444), true));
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_TRUE(texture.GetPixels32().empty());
    EXPECT_FALSE(texture.isReadable());
}

TEST_F(ImageConversionTest, ATexturesPixelsEncodeToAPngThatReadsBackTheSame) {
    const Image source = Pattern(7, 5);
    Texture2D texture;
    ASSERT_TRUE(ImageConversion::LoadImage(texture, EncodePng(source, PngKind::Rgba8)));
    const auto png = ImageConversion::EncodeToPNG(texture);
    ASSERT_TRUE(png);
    Texture2D back;
    ASSERT_TRUE(ImageConversion::LoadImage(back, *png));
    EXPECT_EQ(back.width(), 7);
    EXPECT_EQ(back.height(), 5);
    // Compares with the original from the top, so rows turned over by the encoder would show. PNG
    // is lossless, hence a distance of exactly 0.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(Distance(FromTop(back, x, y), source.At(x, y)), 0) << x << "," << y;

    // Nothing to encode: a texture by size and a non-readable one.
    Texture2D bySize(4, 4);
    EXPECT_FALSE(ImageConversion::EncodeToPNG(bySize));
    // The load itself succeeds; it is the lost read access that leaves nothing to encode.
    ASSERT_TRUE(ImageConversion::LoadImage(texture, *png, true));
    EXPECT_FALSE(ImageConversion::EncodeToPNG(texture));
}

// A copy of a PNG whose IHDR says width x height, its CRC made right again.
Bytes WithPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // Writes a 32-bit value with the highest byte first, as PNG stores its numbers.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // After the 8-byte signature and the chunk's length and type, IHDR's width is at 16 and its
    // height at 20. The CRC at 29 covers the type and the 13 data bytes, 17 from offset 12, so it
    // must be computed after both sizes are written.
    put(16, width);
    put(20, height);
    put(29, Digest::Crc32(std::span<const std::uint8_t>(png.data() + 12, 17)));
    return png;
}

// A copy of a JPEG whose frame header says width x height.
Bytes WithJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    // Searches from behind the two-byte start marker for a baseline (C0) or progressive (C2) frame
    // header. The bound keeps the size bytes, up to i + 8, inside the data.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Marker, segment length and precision take the first 5 bytes; then come the height
            // and the width, in that order.
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8), jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8), jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    // No frame header found. The empty result would fail a case that expects a message about the
    // size.
    return {};
}

// The PNG's first IDAT chunk with one compressed byte changed, the CRC made right again, so that
// the damage reaches the decompressor.
Bytes WithDamagedPngData(Bytes png) {
    // Skips the signature, then walks chunk by chunk. Each chunk has 4 bytes of length, 4 of type,
    // its data and 4 of CRC, hence the 12 beyond the data length.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT") {
            png[at + 8 + 2] ^= 0xA5;  // past the zlib header, into the first block's header
            // The CRC covers type and data but not the length field, and is taken after the
            // damage. Otherwise the checksum would be refused before the data was decompressed.
            const std::uint32_t crc = Digest::Crc32(std::span<const std::uint8_t>(png.data() + at + 4, length + 4));
            for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            return png;
        }
        at += 12 + length;
    }
    return {};
}

// A size beyond the end gives the whole input.
Bytes Cut(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
}

// Changes the lowest bit of one byte; `at` must lie inside the data.
Bytes Flipped(Bytes bytes, std::size_t at) {
    bytes[at] ^= 1;
    return bytes;
}

Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
    Bytes out;
    for (std::size_t i = 0; i < size; ++i) {
        // A linear congruential step with unsigned wrap-around, so that a seed gives the same
        // bytes on each run. The top byte is used because the low bits of such a sequence repeat
        // after short periods.
        seed = seed * 1664525u + 1013904223u;
        out.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    return out;
}

// Each case must fail with a single warning that contains its `says` text, and the texture must
// keep its size, pixels and read access. The header read is then tried on the same bytes.
TEST_F(ImageConversionTest, BadDataFailsWithOneWarningAndLeavesTheTextureAsItWas) {
    const Bytes png = EncodePng(Pattern(32, 32), PngKind::Rgba8);
    const Bytes jpeg = EncodeJpeg(Pattern(32, 32), JpegKind::YCbCr444);
    const Bytes progressive = EncodeJpeg(Pattern(32, 32), JpegKind::Progressive);
    Bytes damagedJpeg = jpeg;
    // Overwrites 16 bytes from the middle, far enough in that the header is still expected to
    // read.
    for (std::size_t i = damagedJpeg.size() / 2; i < damagedJpeg.size() / 2 + 16; ++i) damagedJpeg[i] = 0x5A;
    struct BadCase {
        const char* name;
        Bytes bytes;
        const char* says;
        bool headerReads;  // the damage lies past the header (up to the PNG's first data chunk, the JPEG's first scan)
    };
    // The PNG cuts follow the layout: 8 bytes are the signature alone, 20 end inside IHDR, 33 end
    // right after it, and the closing IEND chunk is the last 12. By area, 5000 x 5000 is 25000000,
    // over the limit of 16777216 though neither side is extreme.
    const std::vector<BadCase> cases = {
        {"empty", {}, "the 0 bytes are not a PNG or JPEG image", false},
        {"random bytes", RandomBytes(300, 7), "are not a PNG or JPEG image", false},
        {"another format", ToBytes("GIF89a\x01\x00\x01\x00"), "are not a PNG or JPEG image", false},
        {"png signature only", Cut(png, 8), "PNG data is damaged or cut short", false},
        {"png cut inside its header", Cut(png, 20), "PNG data is damaged or cut short", false},
        {"png cut before its data", Cut(png, 33), "PNG data is damaged or cut short", false},
        {"png cut in its data", Cut(png, png.size() / 2), "PNG data is damaged or cut short", true},
        {"png without its end", Cut(png, png.size() - 12), "PNG data is damaged or cut short", true},
        {"png cut in its last checksum", Cut(png, png.size() - 1), "PNG data is damaged or cut short", true},
        {"png with damaged data", WithDamagedPngData(png), "PNG data is damaged or cut short", true},
        {"png with a damaged header checksum", Flipped(png, 29), "PNG data is damaged or cut short (IHDR: CRC error)",
         false},
        {"png of a huge size", WithPngSize(png, 100000, 100000),
         "the PNG image is 100000x100000, more than the limit of 16777216 pixels", false},
        {"png over the limit by area only", WithPngSize(png, 5000, 5000), "the PNG image is 5000x5000, more than",
         false},
        {"png of no width", WithPngSize(png, 0, 32), "PNG data is damaged or cut short", false},
        {"jpeg start only", Cut(jpeg, 3), "JPEG data is damaged or cut short", false},
        {"jpeg cut in its header", Cut(jpeg, 40), "JPEG data is damaged or cut short", false},
        {"jpeg cut in its data", Cut(jpeg, jpeg.size() / 2), "JPEG data is damaged or cut short", true},
        {"jpeg without its end", Cut(jpeg, jpeg.size() - 2), "JPEG data is damaged or cut short", true},
        {"progressive jpeg cut", Cut(progressive, progressive.size() * 2 / 3), "JPEG data is damaged or cut short",
         true},
        {"jpeg with damaged data", damagedJpeg, "JPEG data is damaged or cut short", true},
        {"jpeg of too many scans", EncodeJpeg(Pattern(32, 32), JpegKind::ManyScans),
         "JPEG data is damaged or cut short (more than 256 scans)", true},
        {"jpeg of a huge size", WithJpegSize(jpeg, 65000, 65000),
         "the JPEG image is 65000x65000, more than the limit of 16777216 pixels", false},
        {"jpeg of no height", WithJpegSize(jpeg, 32, 0), "JPEG data is damaged or cut short", false},
    };

    // Shared by all cases, so a change left behind by one failure is caught there or in the next.
    Texture2D texture;
    ASSERT_TRUE(ImageConversion::LoadImage(texture, EncodePng(Pattern(5, 3), PngKind::Rgba8)));
    const std::vector<Color32> before = texture.GetPixels32();
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the count of one line would include earlier warnings.
        logs().Clear();
        EXPECT_FALSE(ImageConversion::LoadImage(texture, c.bytes));
        EXPECT_EQ(texture.width(), 5);
        EXPECT_EQ(texture.height(), 3);
        EXPECT_EQ(texture.GetPixels32(), before);
        EXPECT_TRUE(texture.isReadable());
        const auto lines = logs().Messages();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(logs().Count("ImageConversion.LoadImage: ", LogType::Warning), 1) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];

        logs().Clear();
        Texture2D sized;
        // A header read stops before the image data: a file cut in half there still gives its
        // size, without a log line, while an oversized image is refused here too.
        EXPECT_EQ(ImageConversion::LoadImageHeader(sized, c.bytes), c.headerReads);
        EXPECT_EQ(logs().Messages().size(), c.headerReads ? 0u : 1u);
    }
}

TEST_F(ImageConversionTest, ThePixelLimitIsTheHostsAndHoldsForHeadersToo) {
    const Bytes png = EncodePng(Pattern(5, 3), PngKind::Rgba8);
    const Bytes jpeg = EncodeJpeg(Pattern(16, 16), JpegKind::Progressive);
    Texture2D texture;

    // 5 x 3 is 15 pixels: a limit equal to the count passes, and one less refuses.
    ImageConversion::SetMaxImagePixels(15);
    EXPECT_TRUE(ImageConversion::LoadImage(texture, png));
    ImageConversion::SetMaxImagePixels(14);
    EXPECT_FALSE(ImageConversion::LoadImage(texture, png));
    EXPECT_FALSE(ImageConversion::LoadImageHeader(texture, png));
    EXPECT_TRUE(logs().Contains("the PNG image is 5x3, more than the limit of 14 pixels"));

    ImageConversion::SetMaxImagePixels(256);
    EXPECT_TRUE(ImageConversion::LoadImage(texture, jpeg));
    ImageConversion::SetMaxImagePixels(255);
    EXPECT_FALSE(ImageConversion::LoadImage(texture, jpeg));
    EXPECT_FALSE(ImageConversion::LoadImageHeader(texture, jpeg));
    // Still the size of the JPEG loaded before, as neither refused call changed the texture.
    EXPECT_EQ(texture.width(), 16);

    // A thin JPEG is decoded in whole blocks of 16 x 16: those count against the limit too.
    const Bytes thin = EncodeJpeg(Pattern(1, 4000), JpegKind::YCbCr420);
    // Padded to 16 wide the image is 16 * 4000 = 64000 pixels. It passes at 32000 and fails at
    // 31999, so the padded count may reach twice the limit, while the image's own 4000 pixels are
    // far below it.
    ImageConversion::SetMaxImagePixels(32000);
    EXPECT_TRUE(ImageConversion::LoadImage(texture, thin));
    ImageConversion::SetMaxImagePixels(31999);
    EXPECT_FALSE(ImageConversion::LoadImage(texture, thin));
    EXPECT_TRUE(logs().Contains("the JPEG image is 1x4000, more than the limit of 31999 pixels once padded to 64000"));

    // A limit of 0 is ignored and the previous one stays; restarting the host brings back the
    // default.
    ImageConversion::SetMaxImagePixels(0);
    EXPECT_EQ(ImageConversion::MaxImagePixels(), 31999);
    RestartHost();
    EXPECT_EQ(ImageConversion::MaxImagePixels(), ImageLimits{}.maxPixels);
}

class TextureFileTest : public Testing::ContentFixture {};

TEST_F(TextureFileTest, ATextureEntryTakesItsImagesPixelsAndABadFileIsOneErrorNamingIt) {
    const Image image = Pattern(6, 4);
    const Bytes png = EncodePng(image, PngKind::Rgba8);
    // Built from a range because PNG bytes contain zeros, at which a C string would end.
    WriteContent("Resources/Icon/Atlas.png", std::string(png.begin(), png.end()));
    WriteContent("Resources/Icon/Atlas.json", R"({"asset": "Host.Texture2D", "fields": {"file": "Icon/Atlas.png"}})");
    WriteContent("Resources/Icon/Text.txt", "not an image");
    WriteContent("Resources/Icon/Text.json", R"({"asset": "Host.Texture2D", "fields": {"file": "Icon/Text.txt"}})");
    WriteContent("Resources/Icon/Gone.json", R"({"asset": "Host.Texture2D", "fields": {"file": "Icon/Gone.png"}})");
    // Points out of the resource folder. The error is expected to name the path as joined, with
    // the dots still in it.
    WriteContent("Resources/Icon/Out.json", R"({"asset": "Host.Texture2D", "fields": {"file": "../Out.png"}})");

    const auto atlas = Resources::Load<Texture2D>("Icon/Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width(), 6);
    EXPECT_EQ(atlas->height(), 4);
    // 6 x 4 pixels. Index 18 below is 3 * 6 + 0, the first pixel of the last row.
    ASSERT_EQ(atlas->GetPixels32().size(), 24u);
    // Kept with the bottom row first: the file's top left is the texture's last row.
    EXPECT_EQ(atlas->GetPixels32()[18].r, image.At(0, 0).r);
    EXPECT_EQ(atlas->GetPixels32()[18].a, image.At(0, 0).a);
    EXPECT_GT(atlas->updateCount(), 0u) << "a renderer uploads it";
    EXPECT_EQ(logs().Count("", LogType::Error), 0);

    struct Case {
        const char* path;
        const char* named;
    };
    for (const Case& c : {Case{"Icon/Text", "Resources/Icon/Text.txt"}, Case{"Icon/Gone", "Resources/Icon/Gone.png"},
                          Case{"Icon/Out", "Resources/../Out.png"}}) {
        SCOPED_TRACE(c.path);
        logs().Clear();
        const auto texture = Resources::Load<Texture2D>(c.path);
        // A bad image still yields the asset, only without pixels, so callers do not get null.
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->GetPixels32().empty());
        // The two counts together say that there is one error in all and that it is the one naming
        // the file.
        EXPECT_EQ(logs().Count("", LogType::Error), 1);
        EXPECT_EQ(logs().Count(c.named, LogType::Error), 1);
    }
}

}  // namespace
