// Host::AudioSource: plays audio clips on its object (loop, volume, pitch, mute, spatial blend with
// its rolloff and distances, stereo pan, one-shots, pause and resume) on the unscaled clock, which
// stands still while the AudioSystem holds every sound. What plays goes to the mixer at the end of
// each frame, and plays and stops to the AudioRecorder. A streamed voice from elsewhere (a video's
// sound track) plays through PlayStream. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/audio/VoiceState.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

enum class AudioAction;

class AudioSource : public Behaviour {
public:
    static constexpr LoopPhase kTickPhase = LoopPhase::Update;
    static constexpr int kTickOrder = HookOrder::Animation + 10;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops the one that plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }
    // 0 to 1.
    float volume() const { return volume_; }
    void SetVolume(float value);
    // -3 to 3; scales how fast the clip plays.
    float pitch() const { return pitch_; }
    void SetPitch(float value);
    bool mute() const { return mute_; }
    void SetMute(bool value) { mute_ = value; }
    // 0 is fully 2D, 1 fully 3D.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float value);
    // -1 (left) to 1 (right), for the 2D part of the sound.
    float panStereo() const { return panStereo_; }
    void SetPanStereo(float value);
    // How the 3D part fades between minDistance (full) and maxDistance (silent beyond).
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float value);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float value);
    // Plays the clip when the component is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // Plays the clip from the start (from `time` when it was set while stopped).
    void Play();
    // Plays `clip` once over whatever plays, at `volumeScale` of the volume.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Plays `stream` in place of the clip (with the source's volume, pitch, pan, placing, mute and
    // pause) until Stop; its samples come from whoever feeds it, e.g. a SampleRing's RingStream.
    void PlayStream(std::shared_ptr<SampleStream> stream);
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots.
    void Stop();
    // The clip or a one-shot plays (false while paused).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    void Tick();
    // The voices it plays now (its clip or stream, then its one-shots), for the mixer.
    void AddVoices(std::vector<VoiceState>& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float left;  // seconds
        float volumeScale;
        std::uint64_t voice;
        std::shared_ptr<SampleStream> stream;  // a streamed clip's own decoder
    };
    void Record(AudioAction action, const AudioClip* clip, float volumeScale = 1.0f);
    VoiceState Voice() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    float panStereo_ = 0.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool playOnAwake_ = true;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    std::vector<OneShot> oneShots_;
    // The mixer's view: the voice of the clip (a new one per play), where it was last started or
    // moved to, and a count of the moves; a streamed clip's decoder or a stream given to play.
    std::uint64_t voice_ = 0;
    float startTime_ = 0.0f;
    std::uint32_t seek_ = 0;
    std::shared_ptr<SampleStream> stream_;
    bool playingStream_ = false;
    HOST_REFLECTED;
};

}  // namespace Host
