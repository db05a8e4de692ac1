/*
 * Keeps a texture's pixels in main memory as Color32, row after row, whatever its format.
 * ReadPixels copies from ScreenBuffer and reduces each pixel to what the format can hold, while
 * SetPixels32 and SwapPixels32 store pixels as given. The methods that write pixels first check
 * that pixels_ holds width_ * height_ entries. Apply can end that access by moving the pixels to
 * drawOnly_, and LoadFile opens it again with a file's image. Apply and a successful load each
 * raise updateCount_.
 */
#include "host/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "host/assets/ContentFile.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/ImageDecoder.h"
#include "host/render/ScreenBuffer.h"

namespace Host {

const TypeRegistration Texture::reflection_ = RegisterType<Texture>("Host.Texture")
                                                  .Base<DataAsset>()
                                                  .Module("Host")
                                                  .Field("width", &Texture::width_)
                                                  .Field("height", &Texture::height_);

const TypeRegistration Texture2D::reflection_ = RegisterType<Texture2D>("Host.Texture2D")
                                                    .Base<Texture>()
                                                    .Module("Host")
                                                    .Field("file", &Texture2D::file_)
                                                    .AfterLoad(&Texture2D::LoadFile);

Texture::~Texture() = default;
Texture2D::~Texture2D() = default;

namespace {

bool HasAlpha(TextureFormat format) {
    return format == TextureFormat::RGBA32 || format == TextureFormat::ARGB32;
}

// A channel cut to `bits` and widened back to 8 the way the renderer reads it (the top bits repeat).
std::uint8_t Cut(std::uint8_t value, int bits) {
    // For 200 at 5 bits, kept is 25, and 25 << 3 | 25 >> 2 gives 206. Repeating the top bits lets
    // 255 come back as 255 instead of 248. The shifts work for 4 to 8 bits.
    const int kept = value >> (8 - bits);
    return static_cast<std::uint8_t>((kept << (8 - bits)) | (kept >> (2 * bits - 8)));
}

// `color` as the format keeps it.
Color32 Kept(TextureFormat format, Color32 color) {
    if (format == TextureFormat::RGB565) return {Cut(color.r, 5), Cut(color.g, 6), Cut(color.b, 5), 255};
    if (!HasAlpha(format)) color.a = 255;
    return color;
}

// A whole number of pixels kept far inside 64 bits (a value that is not a number counts as 0).
long long WholePixels(float v) {
    // Has to come first: clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<long long>(std::clamp(static_cast<double>(v), -1e12, 1e12));
}

// Halves the longer side down to 1: 256 x 64 gives 9 levels.
int MipLevels(int width, int height) {
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}

}  // namespace

// Sizes below 1 become 1, so the body must use width_ and height_ rather than the parameters. The
// pixels start black, transparent if the format has alpha and opaque otherwise.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(std::max(width, 1), std::max(height, 1)), format_(format) {
    mipmapCount_ = mipChain ? MipLevels(width_, height_) : 1;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   Color32{0, 0, 0, static_cast<std::uint8_t>(HasAlpha(format) ? 0 : 255)});
}

void Texture2D::ReadPixels(Rect source, int destX, int destY, bool /*recalculateMipMaps*/) {
    if (!readable_ || pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        Log::Error("Texture2D.ReadPixels: \"" + name() + "\" holds no readable pixels; nothing was read");
        return;
    }
    // Whole pixels, in 64 bits so that no sum overflows.
    const long long x0 = WholePixels(std::floor(source.x));
    // The corner is rounded down and the size towards zero: y = 2.7 with height 3.9 reads rows 2
    // to 4. A negative size reads nothing.
    const long long y0 = WholePixels(std::floor(source.y));
    const long long w = std::max(0LL, WholePixels(std::trunc(source.width)));
    const long long h = std::max(0LL, WholePixels(std::trunc(source.height)));
    // Source pixel (sx, sy) lands on (destX + sx - x0, destY + sy - y0).
    const long long fromX = std::max({x0, 0LL, x0 - destX});
    // The start is the largest of three limits: the rectangle, the screen's edge and the texture's
    // edge. With y0 = 10 and destY = -3 reading starts at row 13, which lands on texture row 0.
    const long long fromY = std::max({y0, 0LL, y0 - destY});
    // The end is exclusive. The last limit is one past the source column that lands on the
    // texture's last column.
    const long long toX = std::min({x0 + w, static_cast<long long>(ScreenBuffer::width()), x0 - destX + width_});
    const long long toY = std::min({y0 + h, static_cast<long long>(ScreenBuffer::height()), y0 - destY + height_});
    // Any limit that moved means something was cut off. This is logged, but the part inside is
    // still read below.
    if (fromX != x0 || fromY != y0 || toX != x0 + w || toY != y0 + h) {
        Log::Error(
            Format("Texture2D.ReadPixels: the rectangle ({0}, {1}, {2}, {3}) at ({4}, {5}) reaches beyond the "
                   "screen ({6} x {7}) or the texture ({8} x {9}); only the part inside was read",
                   source.x, source.y, source.width, source.height, destX, destY, ScreenBuffer::width(),
                   ScreenBuffer::height(), width_, height_));
    }
    // If nothing overlaps, the end is not above the start and the loop does not run. Otherwise the
    // limits keep each position on both screen and texture, so the casts below lose nothing.
    for (long long sy = fromY; sy < toY; ++sy) {
        const auto row = static_cast<std::size_t>(destY + sy - y0) * static_cast<std::size_t>(width_);
        for (long long sx = fromX; sx < toX; ++sx) {
            pixels_[row + static_cast<std::size_t>(destX + sx - x0)] =
                Kept(format_, ScreenBuffer::GetPixel(static_cast<int>(sx), static_cast<int>(sy)));
        }
    }
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, const Color32* pixels) {
    // Compares with width_ - x instead of adding x + blockWidth, which could overflow an int.
    // Blocks of zero size pass and copy nothing.
    const bool inside = x >= 0 && y >= 0 && blockWidth >= 0 && blockHeight >= 0 && blockWidth <= width_ - x &&
                        blockHeight <= height_ - y;
    if (!inside || !pixels || pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        Log::Error("Texture2D.SetPixels32: the block is outside the texture or the texture is not readable");
        return;
    }
    // The source rows are packed without gaps, blockWidth apart, while the target rows are width_
    // apart.
    for (int row = 0; row < blockHeight; ++row)
        std::copy_n(pixels + static_cast<std::ptrdiff_t>(row) * blockWidth, blockWidth,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * width_ + x);
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    ++updateCount_;
    // The readable_ test matters on a second call: without it the emptied pixels_ would replace
    // the pixels in drawOnly_.
    if (makeNoLongerReadable && readable_) {
        readable_ = false;
        drawOnly_ = std::move(pixels_);
        pixels_ = {};
    }
}

// Exchanges the two buffers without copying, so the caller gets the old pixels back. On false
// neither is touched. The swap does not raise updateCount_; Apply does.
bool Texture2D::SwapPixels32(std::vector<Color32>& pixels) {
    const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (!readable_ || pixels_.size() != count || pixels.size() != count) return false;
    pixels_.swap(pixels);
    return true;
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    static std::shared_ptr<Texture2D> white;
    // The one shared texture is made again if someone has destroyed it.
    if (!IsAlive(white.get())) {
        white = std::make_shared<Texture2D>(4, 4);
        white->SetName("White");
        white->pixels_.assign(16, Color32{255, 255, 255, 255});
    }
    return white;
}

// Runs once the fields are read from a file. Each failure returns before anything is changed, so
// the texture keeps the size and pixels it had.
void Texture2D::LoadFile() {
    if (file_.empty()) return;
    const std::string label = "Resources/" + file_;
    if (!ContentFile::IsInsidePath(file_)) {
        Log::Error("Texture " + label + " cannot be read: the path leaves the Resources folder");
        return;
    }
    const std::optional<std::string> bytes = ContentFile::Read(ContentFile::PackagedPath(label));
    if (!bytes) {
        // ContentFile names an unreadable or oversized file itself; a missing one is named here.
        Log::Error("Texture " + label + " cannot be read: the file is missing or unreadable");
        return;
    }
    // The span only points at the string's memory, so `bytes` must live until Decode is done.
    const ByteView data(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    DecodedImage image;
    std::string error;
    if (!ImageDecoder::Decode(data, ImageLimits{}, image, error)) {
        Log::Error("Texture " + label + " cannot be read: " + error);
        return;
    }
    // The image's size replaces the one from the asset's fields. It changes together with the
    // pixels because the other methods compare the two.
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.pixels);
    // Drops pixels that an earlier Apply set aside, which belong to the old image.
    drawOnly_ = {};
    readable_ = true;
    ++updateCount_;
}

}  // namespace Host
