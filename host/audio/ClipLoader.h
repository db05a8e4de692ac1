// Host::ClipLoader: a clip's sound from its file (WAVE or Ogg Vorbis, told apart by their first
// bytes), read once per file and shared while anything holds it. Streamed clips keep the encoded
// file and decode as they play. Any thread (the cache is locked; loads are not on the audio thread).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/audio/ClipData.h"

namespace Host::ClipLoader {

struct Result {
    std::shared_ptr<const ClipData> clip;  // none when it failed
    std::string error;                     // why, when it failed
};

// The clip in `bytes`. `streamed` keeps an Ogg file encoded.
Result FromBytes(std::string bytes, bool streamed);

// The clip of the file at `path`, from the cache when another clip read it already (and as
// `streamed` was asked then).
Result FromFile(const std::string& path, bool streamed);

}  // namespace Host::ClipLoader
