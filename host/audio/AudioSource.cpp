#include "host/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "host/anim/Ticker.h"
#include "host/audio/AudioRecorder.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

const TypeRegistration AudioSource::reflection_ = RegisterType<AudioSource>("Host.AudioSource")
                                                      .Base<Behaviour>()
                                                      .Module("Host")
                                                      .Field("clip", &AudioSource::clip_)
                                                      .Field("loop", &AudioSource::loop_)
                                                      .Field("volume", &AudioSource::volume_)
                                                      .Field("pitch", &AudioSource::pitch_)
                                                      .Field("mute", &AudioSource::mute_)
                                                      .Field("spatialBlend", &AudioSource::spatialBlend_)
                                                      .Field("playOnAwake", &AudioSource::playOnAwake_)
                                                      .Method("Play", &AudioSource::Play)
                                                      .Method("Stop", &AudioSource::Stop);

void AudioSource::OnEnable() {
    Ticker<AudioSource>::Add(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Ticker<AudioSource>::Remove(this);
    if (playing_ || !oneShots_.empty()) Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (playing_) Stop();
    clip_ = std::move(clip);
    time_ = 0.0f;
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float value) {
    pitch_ = std::clamp(value, -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float value) {
    spatialBlend_ = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    time_ = std::clamp(seconds, 0.0f, length);
}

void AudioSource::Record(AudioAction action, const AudioClip* clip, float volumeScale) {
    if (!AudioRecorder::Recording()) return;
    AudioRecorder::Add({action, clip ? clip->name() : std::string(), Ref<AudioSource>(this), gameObject()->name(),
                        Time::FrameCount(), Time::UnscaledTime(), mute_ ? 0.0f : volume_ * volumeScale, pitch_,
                        action == AudioAction::PlayOneShot ? false : loop_});
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    // A time set while stopped is where it starts; a replay starts over.
    if (playing_) time_ = 0.0f;
    playing_ = true;
    paused_ = false;
    Record(AudioAction::Play, clip_.get());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    Record(AudioAction::PlayOneShot, clip.get(), volumeScale);
    const float left = clip->length();
    oneShots_.push_back({std::move(clip), left});
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    Record(AudioAction::Pause, clip_.get());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Record(AudioAction::UnPause, clip_.get());
}

void AudioSource::Stop() {
    const bool was = playing_ || !oneShots_.empty();
    playing_ = paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    if (was) Record(AudioAction::Stop, clip_.get());
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::Tick() {
    if (paused_) return;
    const float delta = Time::UnscaledDeltaTime();
    const float rate = std::abs(pitch_);
    for (auto& s : oneShots_) s.left -= delta * rate;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.left <= 0.0f; });
    if (!playing_ || !clip_) return;
    const float length = clip_->length();
    time_ += delta * rate;
    if (time_ < length) return;
    if (loop_ && length > 0.0f) {
        time_ = std::fmod(time_, length);
    } else {
        // The clip ran out: not a stop anyone asked for, so nothing is recorded.
        playing_ = false;
        time_ = 0.0f;
    }
}

}  // namespace Host
