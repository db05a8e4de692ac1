// Host::WavReader: the samples of a RIFF WAVE file (PCM 8, 16, 24 or 32 bits, or 32-bit float; mono
// or stereo), every chunk size checked against the bytes there are. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "host/audio/ClipData.h"

namespace Host::WavReader {

// True when the bytes start like a WAVE file.
bool Looks(std::string_view bytes);

// Fills `out` with the decoded clip; the reason it cannot ("" when it can).
std::string Decode(std::string_view bytes, ClipData& out);

}  // namespace Host::WavReader
