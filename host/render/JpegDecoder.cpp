// JPEG through libjpeg(-turbo). An error leaves libjpeg by a jump back to the setjmp of the step
// that entered it, so every call into it sits in one of the small steps below, whose frames hold no
// C++ object; buffers are made between the steps and the library state is freed by JpegState.
// libjpeg's warnings mean it is patching over damaged or missing data, so they fail the read too.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

#include "host/render/ImageFormats.h"

namespace Host::ImageFormats {

namespace {

// More scans than any encoder writes; a file made of thousands of empty ones would otherwise cost
// a pass over the whole image each.
constexpr int kMaxScans = 256;
constexpr const char* kTooManyScans = "more than 256 scans";

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    // What libjpeg said (a fixed buffer: nothing is allocated on the way to the jump).
    char message[JMSG_LENGTH_MAX];
};

struct JpegState {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    bool created = false;

    JpegState() = default;
    JpegState(const JpegState&) = delete;
    JpegState& operator=(const JpegState&) = delete;
    ~JpegState() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

[[noreturn]] void Fail(j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr common) {
    (*common->err->format_message)(common, reinterpret_cast<JpegErrors*>(common->err)->message);
    Fail(common);
}

// Level -1 is a warning: corrupt data, or the data ended and libjpeg would go on with a made-up end.
// Higher levels are trace messages.
void OnMessage(j_common_ptr common, int level) {
    if (level < 0) OnError(common);
}

// A refusal of our own, said like libjpeg's.
[[noreturn]] void Refuse(j_common_ptr common, const char* what) {
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", what);
    Fail(common);
}

void OnProgress(j_common_ptr common) {
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMaxScans) Refuse(common, kTooManyScans);
}

// The steps. Each returns false once libjpeg has reported an error (its text in errors.message).
bool ReadInfo(JpegState& s, ByteView data) {
    if (setjmp(s.errors.jump)) return false;
    s.created = true;
    jpeg_create_decompress(&s.info);
    s.progress.progress_monitor = OnProgress;
    s.info.progress = &s.progress;
    jpeg_mem_src(&s.info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&s.info, TRUE);
    return true;
}

// RGBA straight from libjpeg, or CMYK (4 bytes a pixel too) for the caller to turn into RGB.
bool Start(JpegState& s, bool cmyk) {
    if (setjmp(s.errors.jump)) return false;
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&s.info);
    if (s.info.output_components != 4) Refuse(reinterpret_cast<j_common_ptr>(&s.info), "unexpected pixel layout");
    return true;
}

bool ReadRows(JpegState& s, std::uint8_t* pixels) {
    if (setjmp(s.errors.jump)) return false;
    const std::size_t stride = static_cast<std::size_t>(s.info.output_width) * 4;
    while (s.info.output_scanline < s.info.output_height) {
        // The file's top row is the last row of the texture.
        JSAMPROW row = pixels + (s.info.output_height - 1 - s.info.output_scanline) * stride;
        jpeg_read_scanlines(&s.info, &row, 1);
    }
    jpeg_finish_decompress(&s.info);
    return true;
}

// Adobe's files (the Adobe marker) hold CMYK inverted; others as printed.
void CmykToRgba(std::vector<Color32>& pixels, bool inverted) {
    for (Color32& p : pixels) {
        int c = p.r, m = p.g, y = p.b, k = p.a;
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        p = Color32(static_cast<std::uint8_t>((c * k + 127) / 255), static_cast<std::uint8_t>((m * k + 127) / 255),
                    static_cast<std::uint8_t>((y * k + 127) / 255), 255);
    }
}

}  // namespace

bool ReadJpeg(ByteView data, const ImageLimits& limits, bool pixels, DecodedImage& image, std::string& error) {
    JpegState s;
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = OnError;
    s.errors.base.emit_message = OnMessage;
    if (!ReadInfo(s, data)) {
        error = Damaged(ImageFormat::Jpeg, s.errors.message);
        return false;
    }
    const JDIMENSION width = s.info.image_width;
    const JDIMENSION height = s.info.image_height;
    // libjpeg works on whole blocks of up to 32 x 32 pixels, and keeps them for the whole image
    // when the file has several scans: its buffers grow with the image padded to them.
    const std::uint64_t blockWidth = 8u * static_cast<unsigned>(s.info.max_h_samp_factor);
    const std::uint64_t blockHeight = 8u * static_cast<unsigned>(s.info.max_v_samp_factor);
    const std::uint64_t padded =
        (width + blockWidth - 1) / blockWidth * blockWidth * ((height + blockHeight - 1) / blockHeight * blockHeight);
    if (!TakeSize(ImageFormat::Jpeg, width, height, limits, image, error, padded)) return false;
    if (!pixels) return true;

    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    if (!Start(s, cmyk)) {
        error = Damaged(ImageFormat::Jpeg, s.errors.message);
        return false;
    }
    std::vector<Color32> out(static_cast<std::size_t>(width) * height);
    if (s.info.output_width != width || s.info.output_height != height ||
        !ReadRows(s, reinterpret_cast<std::uint8_t*>(out.data()))) {
        error = Damaged(ImageFormat::Jpeg, s.errors.message);
        return false;
    }
    if (cmyk) CmykToRgba(out, s.info.saw_Adobe_marker);
    image.pixels = std::move(out);
    return true;
}

}  // namespace Host::ImageFormats
