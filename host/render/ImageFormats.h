// The per-format readers behind Host::ImageDecoder, and the size check they share. Each reads the
// header, checks the size, and with `pixels` goes on to decode; a library error never leaves its
// reader (no jump crosses a C++ object, and the library's state is freed on every path). Any thread.
#pragma once

#include <cstdint>
#include <string>

#include "host/base/Bytes.h"
#include "host/base/Color.h"
#include "host/render/ImageDecoder.h"

namespace Host::ImageFormats {

// Gives the header's format and size to `image` when the size is within the limits; otherwise
// false, and `error` says why. `workingPixels`, the area a decoder works on when it pads the image,
// may be up to twice the limit.
bool TakeSize(ImageFormat format, std::uint64_t width, std::uint64_t height, const ImageLimits& limits,
              DecodedImage& image, std::string& error, std::uint64_t workingPixels = 0);
// "the PNG data is damaged or cut short (<what the library said>)".
std::string Damaged(ImageFormat format, const char* detail);

bool ReadPng(ByteView data, const ImageLimits& limits, bool pixels, DecodedImage& image, std::string& error);
bool ReadJpeg(ByteView data, const ImageLimits& limits, bool pixels, DecodedImage& image, std::string& error);
// width x height RGBA32 pixels, the top row first, as an 8-bit RGBA PNG into `out`; false with
// `error` saying why.
bool WritePng(int width, int height, const Color32* topRowFirst, Bytes& out, std::string& error);
// The same pixels as a baseline JPEG at `quality` (1-100; alpha is dropped) into `out`.
bool WriteJpeg(int width, int height, const Color32* topRowFirst, int quality, Bytes& out, std::string& error);

}  // namespace Host::ImageFormats
