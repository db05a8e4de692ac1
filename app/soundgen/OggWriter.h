// soundgen's encoder: mono float samples to an Ogg Vorbis file through libvorbisenc, with a fixed
// stream serial so that the same samples always give the same bytes. Any thread.
#pragma once

#include <string>
#include <vector>

namespace Brask::SoundGen {

// The Ogg Vorbis file of `samples` at `rate`, encoded at `quality` (-0.1 to 1); empty and the
// reason in `error` when the encoder refuses.
std::string EncodeVorbis(const std::vector<float>& samples, int rate, float quality, std::string& error);

}  // namespace Brask::SoundGen
