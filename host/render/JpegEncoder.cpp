// RGBA32 pixels to JPEG bytes through libjpeg(-turbo), in the manner of the reader: every call into
// the library sits in a step whose frame holds no C++ object, the rows are made before it, and the
// library state and its output buffer are freed on every path.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <vector>

#include "host/render/ImageFormats.h"

namespace Host::ImageFormats {

namespace {

struct JpegWriteErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegWriteState {
    jpeg_compress_struct info{};
    JpegWriteErrors errors{};
    bool created = false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    JpegWriteState() = default;
    JpegWriteState(const JpegWriteState&) = delete;
    JpegWriteState& operator=(const JpegWriteState&) = delete;
    ~JpegWriteState() {
        if (created) jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

[[noreturn]] void OnWriteError(j_common_ptr common) {
    auto* errors = reinterpret_cast<JpegWriteErrors*>(common->err);
    (*common->err->format_message)(common, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnWriteMessage(j_common_ptr, int) {}

// The only step: an error jumps back to this frame.
bool CompressAll(JpegWriteState& s, int width, int height, int quality, JSAMPROW* rows) {
    if (setjmp(s.errors.jump)) return false;
    s.created = true;
    jpeg_create_compress(&s.info);
    jpeg_mem_dest(&s.info, &s.buffer, &s.size);
    s.info.image_width = static_cast<JDIMENSION>(width);
    s.info.image_height = static_cast<JDIMENSION>(height);
    s.info.input_components = 4;
    s.info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, quality, TRUE);
    jpeg_start_compress(&s.info, TRUE);
    while (s.info.next_scanline < s.info.image_height) jpeg_write_scanlines(&s.info, &rows[s.info.next_scanline], 1);
    jpeg_finish_compress(&s.info);
    return true;
}

}  // namespace

bool WriteJpeg(int width, int height, const Color32* topRowFirst, int quality, Bytes& out, std::string& error) {
    if (width <= 0 || height <= 0 || !topRowFirst) {
        error = "the image has no pixels";
        return false;
    }
    JpegWriteState state;
    state.info.err = jpeg_std_error(&state.errors.base);
    state.errors.base.error_exit = OnWriteError;
    state.errors.base.emit_message = OnWriteMessage;
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // libjpeg only reads the rows it is handed (alpha is dropped).
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(
            topRowFirst + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)));
    }
    if (!CompressAll(state, width, height, std::clamp(quality, 1, 100), rows.data())) {
        error = std::string("the JPEG encoder failed (") + state.errors.message + ")";
        return false;
    }
    out.assign(state.buffer, state.buffer + state.size);
    return true;
}

}  // namespace Host::ImageFormats
