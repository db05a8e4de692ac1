// Host::LibavStream: one stream of a media file read with libavformat, its libavcodec decoder and
// the packet and frame they fill, freed together: what the video and sound-track readers share.
// Owned by one reader, on whichever thread that reader runs.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace Host {

struct LibavStream {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;

    LibavStream() = default;
    LibavStream(const LibavStream&) = delete;
    LibavStream& operator=(const LibavStream&) = delete;
    ~LibavStream() { Close(); }

    // With `format` open: the best stream of `type` and its decoder, on one thread, taking damaged
    // data as an error; empty, else the reason (`what` names the kind: "video", "sound").
    std::string OpenDecoder(AVMediaType type, const std::string& what);
    // Frees it all (a custom I/O context stays with its owner).
    void Close();
};

// libav's words for an error code.
std::string LibavError(int code);
// Silences libav's own log: its lines would repeat, on stderr, what the readers' errors say.
void QuietLibav();

}  // namespace Host
