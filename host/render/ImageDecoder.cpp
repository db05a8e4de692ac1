/*
 * Picks a reader by the data's leading bytes and gives both readers one size check and one wording
 * for errors. Header reads and full decodes share a path and differ only in a flag passed to the
 * reader. The result is built in a local image and handed over only on success, so the caller's
 * image survives a failure.
 */
#include "host/render/ImageDecoder.h"

#include <cstring>
#include <utility>

#include "host/render/ImageFormats.h"

namespace Host {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool Read(ByteView data, const ImageLimits& limits, bool pixels, DecodedImage& image, std::string& error) {
    DecodedImage read;
    bool ok = false;
    switch (ImageDecoder::DetectFormat(data)) {
        case ImageFormat::Png: ok = ImageFormats::ReadPng(data, limits, pixels, read, error); break;
        case ImageFormat::Jpeg: ok = ImageFormats::ReadJpeg(data, limits, pixels, read, error); break;
        case ImageFormat::Unknown:
            error = "the " + std::to_string(data.size()) + " bytes are not a PNG or JPEG image";
            return false;
    }
    // A reader may have filled in the size before failing on the pixels; moving only on success
    // keeps such a half-filled image from the caller.
    if (ok) image = std::move(read);
    return ok;
}

}  // namespace

ImageFormat ImageDecoder::DetectFormat(ByteView data) {
    // The length is tested first, so memcmp never reads past the end of short or empty data.
    if (data.size() >= sizeof kPngSignature && std::memcmp(data.data(), kPngSignature, sizeof kPngSignature) == 0)
        return ImageFormat::Png;
    // Start of image, then the first marker.
    if (data.size() >= 3 && data.data()[0] == 0xFF && data.data()[1] == 0xD8 && data.data()[2] == 0xFF)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool ImageDecoder::ReadHeader(ByteView data, const ImageLimits& limits, DecodedImage& image, std::string& error) {
    return Read(data, limits, false, image, error);
}

bool ImageDecoder::Decode(ByteView data, const ImageLimits& limits, DecodedImage& image, std::string& error) {
    return Read(data, limits, true, image, error);
}

namespace ImageFormats {

namespace {
// Any format but Png is called JPEG, Unknown included, so pass a format that has already been
// detected.
const char* Label(ImageFormat format) {
    return format == ImageFormat::Png ? "PNG" : "JPEG";
}
}  // namespace

// Sets the format and size but leaves image.pixels alone. With the default limit of 16777216,
// 4096x4096 just fits, while 4097x4096 (16781312) is refused.
bool TakeSize(ImageFormat format, std::uint64_t width, std::uint64_t height, const ImageLimits& limits,
              DecodedImage& image, std::string& error, std::uint64_t workingPixels) {
    const std::string what =
        std::string("the ") + Label(format) + " image is " + std::to_string(width) + "x" + std::to_string(height);
    // Each side is at most 2^32 - 1, so the product cannot wrap.
    const std::uint64_t limit = limits.maxPixels > 0 ? static_cast<std::uint64_t>(limits.maxPixels) : 0;
    const std::string over = ", more than the limit of " + std::to_string(limits.maxPixels) + " pixels";
    // Zero sides need their own test: their product is 0 and would pass any limit.
    if (width == 0 || height == 0) {
        error = what + ", which has no pixels";
    } else if (width * height > limit) {
        // Halving the working area rather than doubling the limit avoids overflow with a very
        // large limit. The default of 0 always passes.
        error = what + over;
    } else if (workingPixels / 2 > limit) {
        error = what + over + " once padded to " + std::to_string(workingPixels) + " for decoding";
    } else {
        image.format = format;
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        return true;
    }
    return false;
}

std::string Damaged(ImageFormat format, const char* detail) {
    return std::string("the ") + Label(format) + " data is damaged or cut short (" + detail + ")";
}

}  // namespace ImageFormats

}  // namespace Host
