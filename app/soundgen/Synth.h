// soundgen's synthesis: a clip's samples from its small description (layers of tones and noise
// with glides and envelopes), and a music loop's from its note rows, wrapped so that it loops
// without a seam. Mono floats. Any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Brask::SoundGen {

// The samples of a clip description ({"name", "length", "layers": [...]}) at `rate`; the reason
// it cannot in `error`.
std::vector<float> RenderClip(const nlohmann::json& clip, int rate, std::string& error);

// The samples of a music description ({"name", "bpm", "steps", "tracks": [...]}) at `rate`.
std::vector<float> RenderMusic(const nlohmann::json& music, int rate, std::string& error);

}  // namespace Brask::SoundGen
