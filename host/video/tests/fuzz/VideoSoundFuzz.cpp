// A video file's sound track as it arrives in a file or a download: opened (the track reads from a
// path, so the input goes to a temporary file first), started, and decoded until its ring is
// full, from the start and from a second in. A track refused holds nothing to play.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/video/VideoAudioTrack.h"

namespace {

const std::string& InputFile() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz-video-sound-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        return std::string(name);
    }();
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

}  // namespace

// Each input frees decoder buffers; the sanitizer's default quarantine (256 MB of freed memory kept
// back) alone would pass the fuzzer's memory limit.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(InputFile().c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    Host::VideoAudioTrack track;
    if (!track.Open(InputFile())) {
        if (track.Restart(0.0)) std::abort();
        return 0;
    }
    if (track.channels() < 1 || track.channels() > 2 || track.frequency() < 1) std::abort();
    for (const double from : {0.0, 1.0}) {
        if (!track.Restart(from)) std::abort();
        track.Fill(true);
    }
    return 0;
}
