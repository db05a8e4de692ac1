// An Ogg Vorbis clip as it comes from a file: decoded whole, then probed and streamed to its end
// in blocks, as a music voice plays it.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/ClipData.h"
#include "host/audio/VorbisReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Host::ClipData whole;
    if (Host::VorbisReader::Decode(bytes, whole).empty() &&
        whole.samples.size() != static_cast<std::size_t>(whole.frames * whole.channels))
        std::abort();
    auto streamed = std::make_shared<Host::ClipData>();
    if (!Host::VorbisReader::Probe(bytes, *streamed).empty()) return 0;
    auto stream = Host::VorbisReader::OpenStream(streamed);
    if (!stream) return 0;
    std::vector<float> block(512 * 2);
    // Bounded: a stream gives at most what its header promised, plus a damaged page's worth.
    for (int i = 0; i < 4096 && !stream->Ended(); ++i) stream->Read(block.data(), 512);
    return 0;
}
