// Host::ImageDecoder: PNG and JPEG bytes from outside (files, downloads, saves) read into a size
// or into RGBA32 pixels, within a pixel limit that is checked from the header before any pixel
// buffer exists. Damaged, cut-short or unknown data is refused with the reason. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/base/Bytes.h"
#include "host/base/Color.h"
#include "host/base/EnumNames.h"

namespace Host {

enum class ImageFormat { Unknown, Png, Jpeg };
HOST_ENUM_NAMES(ImageFormat, Unknown, Png, Jpeg);

struct ImageLimits {
    // The most pixels (width x height) an image may have; 4096 x 4096, 64 MiB as RGBA32.
    std::int64_t maxPixels = std::int64_t{4096} * 4096;
};

struct DecodedImage {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
    // width x height, the bottom row first; empty after a header-only read.
    std::vector<Color32> pixels;
};

class ImageDecoder {
public:
    // By the signature bytes alone.
    static ImageFormat DetectFormat(ByteView data);

    // The format and size from the header (a PNG's chunks before its image data, a JPEG's markers
    // before its first scan); nothing past it is read or checked.
    static bool ReadHeader(ByteView data, const ImageLimits& limits, DecodedImage& image, std::string& error);
    // The whole image as RGBA32: paletted, grey, 16-bit and interlaced PNGs and grey or CMYK JPEGs
    // alike. On failure `image` is left as it was and `error` says why.
    static bool Decode(ByteView data, const ImageLimits& limits, DecodedImage& image, std::string& error);
};

}  // namespace Host
