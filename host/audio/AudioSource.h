// Host::AudioSource: plays audio clips on its object (loop, volume, pitch, mute, spatial blend,
// one-shots, pause and resume) on the unscaled clock. There is no sound output: plays and stops
// go to the AudioRecorder. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/audio/AudioClip.h"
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
    // Plays the clip when the component is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // Plays the clip from the start (from `time` when it was set while stopped).
    void Play();
    // Plays `clip` once over whatever plays, at `volumeScale` of the volume.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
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

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float left;  // seconds
    };
    void Record(AudioAction action, const AudioClip* clip, float volumeScale = 1.0f);

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    bool playOnAwake_ = true;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    std::vector<OneShot> oneShots_;
    HOST_REFLECTED;
};

}  // namespace Host
