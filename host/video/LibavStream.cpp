#include "host/video/LibavStream.h"

#include <mutex>

namespace Host {

std::string LibavError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void QuietLibav() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string LibavStream::OpenDecoder(AVMediaType type, const std::string& what) {
    const AVCodec* decoder = nullptr;
    int r = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (r == AVERROR_DECODER_NOT_FOUND) return "no decoder for its " + what + " stream";
    if (r < 0 || !decoder) return "no " + what + " stream";
    stream = r;
    codec = avcodec_alloc_context3(decoder);
    if (!codec) return "out of memory";
    r = avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    if (r < 0) return "cannot set up its decoder (" + LibavError(r) + ")";
    // One thread: frames come in the order asked for, and nothing runs beside the caller.
    codec->thread_count = 1;
    // Damaged data is an error, not a picture or a sound patched over.
    codec->err_recognition |= AV_EF_EXPLODE;
    r = avcodec_open2(codec, decoder, nullptr);
    if (r < 0) return "cannot open its decoder (" + LibavError(r) + ")";
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!packet || !frame) return "out of memory";
    return {};
}

void LibavStream::Close() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    stream = -1;
}

}  // namespace Host
