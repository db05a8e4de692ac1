// PNG through libpng. libpng reports an error by jumping back to the setjmp of the call that
// entered it, so every call into it sits in one of the small steps below, whose frames hold no
// C++ object; buffers are made between the steps and the library state is freed by PngState.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "host/render/ImageFormats.h"

namespace Host::ImageFormats {

namespace {

struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    // What libpng said last (a fixed buffer: nothing is allocated on the way to the jump).
    char error[256] = "";

    PngState(const PngState&) = delete;
    PngState& operator=(const PngState&) = delete;
    PngState() = default;
    ~PngState() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are about ancillary chunks libpng has skipped; the image itself is whole.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, std::size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (length > state->size - state->offset) png_error(png, "the data ends early");
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
}

// The steps. Each returns false once libpng has reported an error (its text in state.error).
bool ReadInfo(PngState& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &s, OnRead);
    png_read_info(s.png, s.info);
    return true;
}

// Every colour type and depth to 8-bit RGBA.
bool SetRgba(PngState& s, png_uint_32 width) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    const int colorType = png_get_color_type(s.png, s.info);
    const int bitDepth = png_get_bit_depth(s.png, s.info);
    const bool transparency = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (transparency) png_set_tRNS_to_alpha(s.png);
    if (bitDepth == 16) png_set_scale_16(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != static_cast<std::size_t>(width) * 4)
        png_error(s.png, "unexpected row layout");
    return true;
}

bool ReadRows(PngState& s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_image(s.png, rows);
    png_read_end(s.png, nullptr);
    return true;
}

}  // namespace

bool ReadPng(ByteView data, const ImageLimits& limits, bool pixels, DecodedImage& image, std::string& error) {
    PngState s;
    s.data = data.data();
    s.size = data.size();
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) {
        error = "the PNG reader could not be made";
        return false;
    }
    // Nothing is allocated for the image's size before the check below.
    if (!ReadInfo(s)) {
        error = Damaged(ImageFormat::Png, s.error);
        return false;
    }
    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    if (!TakeSize(ImageFormat::Png, width, height, limits, image, error)) return false;
    if (!pixels) return true;

    if (!SetRgba(s, width)) {
        error = Damaged(ImageFormat::Png, s.error);
        return false;
    }
    std::vector<Color32> out(static_cast<std::size_t>(width) * height);
    // The file's top row is the last row of the texture.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out.data() + static_cast<std::size_t>(height - 1 - y) * width);
    if (!ReadRows(s, rows.data())) {
        error = Damaged(ImageFormat::Png, s.error);
        return false;
    }
    image.pixels = std::move(out);
    return true;
}

}  // namespace Host::ImageFormats
