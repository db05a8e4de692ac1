/*
 * Makes small test images and encodes them as PNG or JPEG in many variants, using libpng and
 * libjpeg directly. Each encoder first converts the pixels into rows of the layout the chosen kind
 * needs, then hands row pointers to a helper that makes the library calls. Both libraries report
 * errors by a long jump back into that helper, so the containers are owned by the encoder outside
 * it. A failed encoding gives empty bytes.
 */
#include "host/render/tests/TestImages.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <map>

namespace RenderTest {

using Host::Bytes;
using Host::Color32;

// Gives neighbouring pixels different values in all four channels: (2, 1) is 140, 100, 140, 188.
// The casts wrap, so from x = 5 red starts again, with 290 becoming 34, and from y = 3 green does
// too.
Image Pattern(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.emplace_back(static_cast<std::uint8_t>(40 + x * 50), static_cast<std::uint8_t>(10 + y * 90),
                                      static_cast<std::uint8_t>(200 - (x + y) * 20),
                                      static_cast<std::uint8_t>(255 - x * 30 - y * 7));
    return image;
}

Image Quadrants(int size, Color32 a, Color32 b, Color32 c, Color32 d) {
    Image image{size, size, {}};
    // An odd size rounds down: 5 gives a first half of 2 and a second of 3. The first rows hold a
    // and b, the later ones c and d.
    const int half = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.pixels.push_back(y < half ? (x < half ? a : b) : (x < half ? c : d));
    return image;
}

namespace {

// --- PNG -----------------------------------------------------------------------------------------

void PngWrite(png_structp png, png_bytep data, std::size_t length) {
    // The pointer is the Bytes object given to png_set_write_fn. libpng calls this many times for
    // one image, so the data is appended.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Only libpng's calls in here: an error jumps back to this frame.
bool PngWriteAll(png_structp png, png_infop info, Bytes& out, const Image& image, int colorType, int bitDepth,
                 bool interlaced, const png_color* palette, int paletteSize, const png_byte* alphas, int alphaCount,
                 png_bytepp rows) {
    // A long jump runs no destructors, so this frame must not own vectors or strings. After an
    // error out may hold part of a file, which the caller drops.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, PngWrite, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), bitDepth,
                 colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas have to be set before png_write_info, which writes them ahead of
    // the pixels. Both counts are 0 for kinds without a palette.
    if (paletteSize) png_set_PLTE(png, info, palette, paletteSize);
    if (alphaCount) png_set_tRNS(png, info, alphas, alphaCount, nullptr);
    png_write_info(png, info);
    // Takes the whole image at once and makes the interlace passes itself, so interlaced images
    // need no extra loop.
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

Bytes EncodePng(const Image& image, PngKind kind, bool interlaced) {
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    switch (kind) {
        case PngKind::Rgba8: break;
        case PngKind::Rgb8: colorType = PNG_COLOR_TYPE_RGB; break;
        case PngKind::Grey8: colorType = PNG_COLOR_TYPE_GRAY; break;
        case PngKind::GreyAlpha8: colorType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
        case PngKind::Grey1: colorType = PNG_COLOR_TYPE_GRAY, bitDepth = 1; break;
        case PngKind::Palette:
        case PngKind::PaletteTransparent: colorType = PNG_COLOR_TYPE_PALETTE; break;
        case PngKind::Rgba16: bitDepth = 16; break;
        case PngKind::Grey16: colorType = PNG_COLOR_TYPE_GRAY, bitDepth = 16; break;
    }

    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    std::map<std::uint32_t, int> indices;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
        // Eight bytes a pixel suit the widest kind, four channels of 16 bits. Narrower kinds fill
        // the front of the row and leave the rest unused. The zeros from resize matter to Grey1,
        // which only sets bits.
        row.resize(static_cast<std::size_t>(image.width) * 8);
        for (int x = 0; x < image.width; ++x) {
            const Color32 c = image.At(x, y);
            png_byte* p = row.data() + static_cast<std::size_t>(x) * 8;
            switch (kind) {
                case PngKind::Rgba8: p = row.data() + x * 4, p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; break;
                case PngKind::Rgb8: p = row.data() + x * 3, p[0] = c.r, p[1] = c.g, p[2] = c.b; break;
                case PngKind::Grey8: row[static_cast<std::size_t>(x)] = c.r; break;
                case PngKind::GreyAlpha8: p = row.data() + x * 2, p[0] = c.r, p[1] = c.a; break;
                case PngKind::Grey1:
                    // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 =
                    // 0x20 in byte 1. Red values from 128 up count as white.
                    if (c.r >= 128) row[static_cast<std::size_t>(x / 8)] |= static_cast<png_byte>(0x80 >> (x % 8));
                    break;
                case PngKind::Palette:
                case PngKind::PaletteTransparent: {
                    const bool alpha = kind == PngKind::PaletteTransparent;
                    // Without transparency the alpha is fixed at 255, so colours that differ only
                    // in alpha share one palette entry. Red is widened first because shifting it
                    // by 24 as an int could overflow.
                    const std::uint32_t key =
                        (std::uint32_t{c.r} << 24) | (c.g << 16) | (c.b << 8) | (alpha ? c.a : 255);
                    // The palette's size before the push is the index a new colour gets. A known
                    // colour keeps its first index, as emplace does not overwrite.
                    auto [it, added] = indices.emplace(key, static_cast<int>(palette.size()));
                    if (added) {
                        palette.push_back({c.r, c.g, c.b});
                        alphas.push_back(alpha ? c.a : 255);
                    }
                    row[static_cast<std::size_t>(x)] = static_cast<png_byte>(it->second);
                    break;
                }
                case PngKind::Rgba16: {
                    const png_byte channels[4] = {c.r, c.g, c.b, c.a};
                    // Writing the byte twice scales 8 bits to 16 exactly, 0x8D to 0x8D8D, and
                    // makes the byte order of the samples irrelevant.
                    for (int i = 0; i < 4; ++i) p[2 * i] = p[2 * i + 1] = channels[i];
                    break;
                }
                case PngKind::Grey16: p = row.data() + x * 2, p[0] = p[1] = c.r; break;
            }
        }
    }
    // A PNG palette holds at most 256 colours. Beyond that the indices stored above have wrapped,
    // so nothing is encoded.
    if (palette.size() > 256) return {};
    const int alphaCount = kind == PngKind::PaletteTransparent ? static_cast<int>(alphas.size()) : 0;

    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = info && PngWriteAll(png, info, out, image, colorType, bitDepth, interlaced, palette.data(),
                                        static_cast<int>(palette.size()), alphas.data(), alphaCount, pointers.data());
    // Runs after success and failure alike, and copes with null pointers when creating either
    // struct failed.
    png_destroy_write_struct(&png, &info);
    return ok ? out : Bytes{};
}

// --- JPEG ----------------------------------------------------------------------------------------

namespace {

// The base has to stay the first member: JpegFail gets a pointer to it and casts that back to the
// whole struct.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg expects its error handler not to return, and the default one ends the process. The jump
// lands in JpegWriteAll, which then returns false.
[[noreturn]] void JpegFail(j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
}

// Only libjpeg's calls in here: an error jumps back to this frame.
bool JpegWriteAll(jpeg_compress_struct& info, JpegErrors& errors, unsigned char** buffer, unsigned long* size,
                  const Image& image, JpegKind kind, int quality, JSAMPROW* rows, const jpeg_scan_info* scans,
                  int scanCount) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&info);
    // The library allocates the output with malloc and reports it through these two pointers, and
    // the caller has to free it.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    const bool grey = kind == JpegKind::Grey || kind == JpegKind::ManyScans;
    const bool cmyk = kind == JpegKind::Cmyk || kind == JpegKind::Ycck;
    info.input_components = grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // Chooses the file's colour space from in_color_space, so that must be set before this call
    // and the YCCK override must come after it.
    jpeg_set_defaults(&info);
    if (kind == JpegKind::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, quality, TRUE);
    // The library's default stores chroma at half the width and height, which is what YCbCr420
    // wants. Other kinds get full resolution. This must follow the colour space calls, which reset
    // the factors.
    if (kind != JpegKind::YCbCr420)
        for (int i = 0; i < info.num_components; ++i)
            info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&info);
    if (kind == JpegKind::ManyScans) {
        // The script is not copied here, so the caller's array has to last until compression is
        // finished.
        info.scan_info = scans;
        info.num_scans = scanCount;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows + info.next_scanline, 1);
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

Bytes EncodeJpeg(const Image& image, JpegKind kind, int quality) {
    const bool grey = kind == JpegKind::Grey || kind == JpegKind::ManyScans;
    // Must agree with input_components in JpegWriteAll, or the library would read the rows with
    // the wrong stride.
    const int components = grey ? 1 : (kind == JpegKind::Cmyk || kind == JpegKind::Ycck) ? 4 : 3;
    std::vector<std::vector<JSAMPLE>> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color32 c = image.At(x, y);
            auto& row = rows[static_cast<std::size_t>(y)];
            if (components == 1) {
                row.push_back(c.r);
            } else if (components == 3) {
                row.insert(row.end(), {c.r, c.g, c.b});
            } else {
                // Inverted CMYK: the darkest channel sets K, the others are the colour over it.
                const int k = std::max({c.r, c.g, c.b});
                // Rounds v * 255 / k to the nearest whole number. For (200, 100, 50) k is 200 and
                // the pixel becomes 255, 128, 64, 200. Black has k = 0 and takes the other branch,
                // which avoids dividing by zero.
                auto over = [k](int v) { return static_cast<JSAMPLE>(k ? (v * 255 + k / 2) / k : 0); };
                row.insert(row.end(), {over(c.r), over(c.g), over(c.b), static_cast<JSAMPLE>(k)});
            }
        }
    }
    std::vector<JSAMPROW> pointers;
    for (auto& row : rows) pointers.push_back(row.data());

    // Starting from zeros lets jpeg_destroy_compress run even if the library fails early. The
    // error handler must be in place before jpeg_create_compress, which can already report errors.
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The DC scan, then each AC coefficient alone: its first four bits dropped, then refined a bit
    // at a time.
    std::vector<jpeg_scan_info> scans{{1, {0}, 0, 0, 0, 0}};
    // Coefficient k gets one scan down to bit 4 and then refinements 4 to 3, 3 to 2, 2 to 1 and 1
    // to 0. That makes 1 + 63 * 5 = 316 scans. They name component 0 alone, which fits a grey
    // image, and JpegWriteAll uses them for ManyScans only.
    for (int k = 1; k < 64; ++k) {
        scans.push_back({1, {0}, k, k, 0, 4});
        for (int bit = 4; bit > 0; --bit) scans.push_back({1, {0}, k, k, bit, bit - 1});
    }
    const bool ok = JpegWriteAll(info, errors, &buffer, &size, image, kind, quality, pointers.data(), scans.data(),
                                 static_cast<int>(scans.size()));
    // Releases the library's own memory but not the output buffer, which is copied and then freed
    // below, also after a failure.
    jpeg_destroy_compress(&info);
    Bytes out;
    if (ok && buffer) out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace RenderTest
