// Host::ClipData: a clip's sound as the mixer reads it: the samples decoded whole, or the encoded
// file kept in memory for each voice to decode as it plays (streamed music). Made once per file and
// shared by every clip and voice that plays it; never changed once made, so any thread reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

struct ClipData {
    int channels = 0;            // 1 or 2
    int frequency = 0;           // frames per second
    std::int64_t frames = 0;     // the clip's length in frames
    std::vector<float> samples;  // interleaved, channels * frames; empty when streamed
    std::string encoded;         // the Ogg Vorbis file of a streamed clip

    bool streamed() const { return !encoded.empty(); }
    float length() const { return frequency > 0 ? static_cast<float>(static_cast<double>(frames) / frequency) : 0.0f; }
};

// What the readers accept: more channels, odd rates and clips longer than this are refused.
namespace ClipLimits {
inline constexpr int kMaxChannels = 2;
inline constexpr int kMinFrequency = 8000;
inline constexpr int kMaxFrequency = 192000;
// A clip decoded whole holds at most this many samples (about 3 minutes of 48 kHz stereo); longer
// sounds are streamed.
inline constexpr std::int64_t kMaxDecodedSamples = std::int64_t{16} << 20;
}  // namespace ClipLimits

}  // namespace Host
