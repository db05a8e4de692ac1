// Small PNG and JPEG files written at test time with libpng and libjpeg, in the colour types,
// depths and layouts the decoder must read, from RGBA pixels given top row first (as files hold
// them). Test code: an encoder failure fails the test that asked for it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Bytes.h"
#include "host/base/Color.h"

namespace RenderTest {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Host::Color32> pixels;  // top row first

    Host::Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// width x height pixels of different colours and alphas.
Image Pattern(int width, int height);
// Four solid quadrants (a JPEG keeps solid areas close to their colour): top left, top right,
// bottom left, bottom right.
Image Quadrants(int size, Host::Color32 a, Host::Color32 b, Host::Color32 c, Host::Color32 d);

enum class PngKind { Rgba8, Rgb8, Grey8, GreyAlpha8, Grey1, Palette, PaletteTransparent, Rgba16, Grey16 };
// Grey kinds take the red channel; Grey1 sets pixels of red >= 128; paletted ones need at most 256
// colours.
Host::Bytes EncodePng(const Image& image, PngKind kind, bool interlaced = false);

enum class JpegKind { YCbCr444, YCbCr420, Progressive, Grey, Cmyk, Ycck, ManyScans };
// Grey takes the red channel. Cmyk and Ycck are written the way Adobe's files hold them
// (inverted, with the Adobe marker). ManyScans is grey and progressive in 316 scans: one per
// coefficient and bit of refinement.
Host::Bytes EncodeJpeg(const Image& image, JpegKind kind, int quality = 95);

}  // namespace RenderTest
