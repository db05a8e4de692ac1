// Host::VoiceState, ListenerState, MixSnapshot: what the main thread tells the mixer each frame:
// every voice that plays (a source's clip or one of its one-shots) and the listener. Plain values;
// made on the main thread, read on the audio thread (through Mixer's snapshots).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio/ClipData.h"
#include "host/audio/SampleStream.h"
#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"

namespace Host {

// How a 3D sound fades with its distance from the listener: Logarithmic as minDistance / distance
// past minDistance, Linear from full at minDistance to nothing at maxDistance. Past maxDistance
// both are silent.
enum class AudioRolloffMode { Logarithmic, Linear };
HOST_ENUM_NAMES(AudioRolloffMode, Logarithmic, Linear);

struct VoiceState {
    std::uint64_t id = 0;                  // one per play; a new id starts over
    std::shared_ptr<const ClipData> clip;  // the decoded sound (none: silence)
    std::shared_ptr<SampleStream> stream;  // or a streamed one
    float volume = 1.0f;
    float pitch = 1.0f;  // rate; its sign is ignored
    bool loop = false;
    bool paused = false;
    float spatialBlend = 0.0f;  // 0 plain stereo, 1 placed at `position`
    float panStereo = 0.0f;     // -1 left to 1 right, for the 2D part
    Vector3 position;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    double time = 0.0;  // seconds into the clip to play from when `seek` changes
    std::uint32_t seek = 0;
};

struct ListenerState {
    Vector3 position;
    Vector3 right = Vector3::right();
    float volume = 1.0f;     // the global volume
    bool paused = false;     // the global pause: every voice holds where it is
    bool suspended = false;  // the app is in the background or lost focus: the same, and silence
};

struct MixSnapshot {
    ListenerState listener;
    std::vector<VoiceState> voices;
};

// The distance gain of a fully 3D voice at `distance` from the listener.
float DistanceGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

}  // namespace Host
