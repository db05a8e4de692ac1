// RGBA32 pixels to PNG bytes through libpng, in the manner of the reader: every call into the
// library sits in a step whose frame holds no C++ object, the output buffer and the rows are made
// before it, and the library state is freed on every path.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "host/render/ImageFormats.h"

namespace Host::ImageFormats {

namespace {

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Bytes* out = nullptr;
    bool outOfMemory = false;
    char error[256] = "";

    PngWriteState(const PngWriteState&) = delete;
    PngWriteState& operator=(const PngWriteState&) = delete;
    PngWriteState() = default;
    ~PngWriteState() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void OnWriteError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message);
    png_longjmp(png, 1);
}

void OnWriteWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    try {
        state->out->insert(state->out->end(), data, data + length);
    } catch (...) {
        state->outOfMemory = true;
    }
    if (state->outOfMemory) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

bool WriteAll(PngWriteState& s, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_write_fn(s.png, &s, OnWrite, OnFlush);
    png_set_IHDR(s.png, s.info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    png_write_image(s.png, rows);
    png_write_end(s.png, nullptr);
    return true;
}

}  // namespace

bool WritePng(int width, int height, const Color32* topRowFirst, Bytes& out, std::string& error) {
    if (width <= 0 || height <= 0 || !topRowFirst) {
        error = "the image has no pixels";
        return false;
    }
    PngWriteState state;
    state.out = &out;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnWriteError, OnWriteWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    if (!state.png || !state.info) {
        error = "the PNG encoder could not start";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // libpng only reads the rows it is handed.
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(reinterpret_cast<const png_byte*>(topRowFirst + static_cast<std::size_t>(y) * width));
    }
    out.clear();
    if (!WriteAll(state, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), rows.data())) {
        error = std::string("the PNG encoder failed (") + state.error + ")";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace Host::ImageFormats
