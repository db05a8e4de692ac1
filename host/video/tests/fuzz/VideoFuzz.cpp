// Video bytes as they arrive in a file or a download: opened, the first frames decoded forwards
// and then backwards (so that seeks run), each converted to a small picture. A refused stream holds
// nothing to decode; an accepted one keeps its size and rate within the reader's bounds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "host/video/VideoDecoder.h"

namespace {
// Enough frames to cross a key frame or two; few enough to keep an input quick.
constexpr std::int64_t kFramesRead = 40;
}  // namespace

// Each input frees decoder buffers of up to megabytes; the sanitizer's default quarantine (256 MB
// of freed memory kept back) alone would pass the fuzzer's memory limit.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host::VideoDecoder decoder;
    if (!decoder.Open(std::span<const std::uint8_t>(data, size)).empty()) {
        std::vector<Host::Color32> pixel(1);
        if (decoder.frameCount() != 0 || decoder.Decode(0).empty() || decoder.Convert(1, 1, pixel)) std::abort();
        return 0;
    }
    if (decoder.frameCount() == 0 || decoder.width() < 1 || decoder.width() > Host::VideoDecoder::kMaxSide ||
        decoder.height() < 1 || decoder.height() > Host::VideoDecoder::kMaxSide || !(decoder.frameRate() > 0.0) ||
        decoder.decodedFrame() != 0)
        std::abort();
    std::vector<Host::Color32> pixels(24 * 16);
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(decoder.frameCount()), kFramesRead) - 1;
    auto read = [&](std::int64_t i) {
        if (!decoder.Decode(i).empty()) return;
        if (decoder.decodedFrame() < 0) std::abort();
        decoder.Convert(24, 16, pixels);
    };
    for (std::int64_t i = 0; i <= last; ++i) read(i);
    for (std::int64_t i = last; i >= 0; --i) read(i);
    return 0;
}
