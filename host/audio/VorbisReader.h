// Host::VorbisReader: Ogg Vorbis files through libvorbisfile, read from memory: decoded whole, or
// probed for their length and format and then decoded as they play (VorbisStream). Any thread; a
// stream is read by one thread at a time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/audio/ClipData.h"
#include "host/audio/SampleStream.h"

namespace Host::VorbisReader {

// True when the bytes start like an Ogg file.
bool Looks(std::string_view bytes);

// Fills `out` with the decoded clip; the reason it cannot ("" when it can).
std::string Decode(std::string_view bytes, ClipData& out);
// Fills `out`'s format and length and keeps the file in `out.encoded` for streaming.
std::string Probe(std::string bytes, ClipData& out);

// A voice's decoder over a streamed clip (which it keeps alive); none when it cannot open it.
std::unique_ptr<SampleStream> OpenStream(std::shared_ptr<const ClipData> clip);

}  // namespace Host::VorbisReader
