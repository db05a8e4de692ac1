// A WAVE clip as it comes from a file: decoded whole; what it gives is checked to be whole.
#include <cstdlib>
#include <string_view>

#include "host/audio/ClipData.h"
#include "host/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host::ClipData clip;
    const std::string why = Host::WavReader::Decode({reinterpret_cast<const char*>(data), size}, clip);
    if (why.empty()) {
        if (clip.channels < 1 || clip.channels > 2) std::abort();
        if (clip.samples.size() != static_cast<std::size_t>(clip.frames * clip.channels)) std::abort();
        for (float s : clip.samples)
            if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    }
    return 0;
}
