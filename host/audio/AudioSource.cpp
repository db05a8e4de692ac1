/*
 * Keeps the play state of one source and describes it to the mixer as voices. Play, PlayStream and
 * PlayOneShot take a voice id from AudioSystem, Tick advances the clocks and drops clips that have
 * run out, and AddVoices lists what is left whenever AudioSystem publishes. The mixer is given the
 * start time and a count of seeks, not the running time_, so the clock here serves only this side.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "host/anim/Ticker.h"
#include "host/audio/AudioRecorder.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/VorbisReader.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

namespace {
const EnumRegistration kRolloff = RegisterEnum<AudioRolloffMode>("Host.AudioRolloffMode");

// A streamed clip's decoder for one voice; none for a decoded one.
std::shared_ptr<SampleStream> StreamOf(const AudioClip* clip) {
    // A silent clip has no data, and one decoded whole needs no decoder because AddVoices passes
    // its samples on directly.
    if (!clip || !clip->data() || !clip->data()->streamed()) return nullptr;
    return VorbisReader::OpenStream(clip->data());
}
}  // namespace

const TypeRegistration AudioSource::reflection_ = RegisterType<AudioSource>("Host.AudioSource")
                                                      .Base<Behaviour>()
                                                      .Module("Host")
                                                      .Field("clip", &AudioSource::clip_)
                                                      .Field("loop", &AudioSource::loop_)
                                                      .Field("volume", &AudioSource::volume_)
                                                      .Field("pitch", &AudioSource::pitch_)
                                                      .Field("mute", &AudioSource::mute_)
                                                      .Field("spatialBlend", &AudioSource::spatialBlend_)
                                                      .Field("panStereo", &AudioSource::panStereo_)
                                                      .Field("rolloffMode", &AudioSource::rolloffMode_)
                                                      .Field("minDistance", &AudioSource::minDistance_)
                                                      .Field("maxDistance", &AudioSource::maxDistance_)
                                                      .Field("playOnAwake", &AudioSource::playOnAwake_)
                                                      .Method("Play", &AudioSource::Play)
                                                      .Method("Stop", &AudioSource::Stop);

void AudioSource::OnEnable() {
    Ticker<AudioSource>::Add(this);
    AudioSystem::AddSource(this);
    // Runs at every enable, not just the first, so a source switched off and on plays its clip
    // again.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Ticker<AudioSource>::Remove(this);
    AudioSystem::RemoveSource(this);
    // An idle source skips Stop, which would set time_ back to 0, so a start time set beforehand
    // survives disabling.
    if (playing_ || !oneShots_.empty()) Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Comes before the swap so that the Stop record names the old clip. Stop also ends the
    // one-shots; when only one-shots play, they carry on through the change.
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
void AudioSource::SetPanStereo(float value) {
    panStereo_ = std::clamp(value, -1.0f, 1.0f);
}
void AudioSource::SetMinDistance(float value) {
    minDistance_ = std::max(value, 0.0f);
}
void AudioSource::SetMaxDistance(float value) {
    maxDistance_ = std::max(value, 0.0f);
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    // Without a clip the length is 0, so the time becomes 0; with a 4 second clip, 10 becomes 4.
    time_ = std::clamp(seconds, 0.0f, length);
    startTime_ = time_;
    // Marks a move even when the time is unchanged: seeking to 0 twice leaves the same startTime_
    // but a different count.
    ++seek_;
}

void AudioSource::Record(AudioAction action, const AudioClip* clip, float volumeScale) {
    // Checked here as well as in Add, to avoid building the strings of a record that would be
    // dropped.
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
    playingStream_ = false;
    // A fresh id makes a replay a new voice instead of more of the old one.
    voice_ = AudioSystem::NextVoiceId();
    startTime_ = time_;
    stream_ = StreamOf(clip_.get());
    Record(AudioAction::Play, clip_.get());
}

// Leaves clip_ in place but unused: playingStream_ makes Tick and AddVoices pass over it until
// Play or Stop clears the flag. The record carries no clip name.
void AudioSource::PlayStream(std::shared_ptr<SampleStream> stream) {
    if (!stream || !isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    playingStream_ = true;
    time_ = startTime_ = 0.0f;
    voice_ = AudioSystem::NextVoiceId();
    stream_ = std::move(stream);
    Record(AudioAction::Play, nullptr);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    Record(AudioAction::PlayOneShot, clip.get(), volumeScale);
    // Length and decoder are taken before the clip pointer is moved into the list.
    const float left = clip->length();
    std::shared_ptr<SampleStream> stream = StreamOf(clip.get());
    oneShots_.push_back({std::move(clip), left, volumeScale, AudioSystem::NextVoiceId(), std::move(stream)});
    // One flag pauses the clip and the one-shots together, so a one-shot on a paused source lets
    // the clip go on too.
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
    // Taken before the flags are cleared. Stopping an idle source still rewinds time_ but records
    // nothing.
    const bool was = playing_ || !oneShots_.empty();
    playing_ = paused_ = playingStream_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    stream_.reset();
    voice_ = 0;
    if (was) Record(AudioAction::Stop, clip_.get());
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::Tick() {
    if (paused_ || AudioSystem::Holding()) return;
    const float delta = Time::UnscaledDeltaTime();
    // Only the size of the pitch counts: at -2 a 3 second one-shot is used up in 1.5 seconds, and
    // at 0 the clocks stand still. It is read every tick, so a change reaches sounds already
    // playing.
    const float rate = std::abs(pitch_);
    for (auto& s : oneShots_) s.left -= delta * rate;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.left <= 0.0f; });
    if (playingStream_) {
        // A fed stream has no length here: it plays until stopped.
        time_ += delta * rate;
        return;
    }
    if (!playing_ || !clip_) return;
    const float length = clip_->length();
    time_ += delta * rate;
    if (time_ < length) return;
    // The length check keeps fmod from dividing by zero; a looping clip of length 0 ends like any
    // other.
    if (loop_ && length > 0.0f) {
        // Keeps the overshoot: 2.5 seconds into a 2 second clip becomes 0.5. No seek is counted,
        // as the voice already carries the loop flag.
        time_ = std::fmod(time_, length);
    } else {
        // The clip ran out: not a stop anyone asked for, so nothing is recorded.
        playing_ = false;
        time_ = 0.0f;
        stream_.reset();
        voice_ = 0;
    }
}

VoiceState AudioSource::Voice() const {
    VoiceState v;
    v.volume = mute_ ? 0.0f : volume_;
    v.pitch = pitch_;
    v.paused = paused_;
    v.spatialBlend = spatialBlend_;
    v.panStereo = panStereo_;
    v.position = transform()->position();
    v.rolloff = rolloffMode_;
    v.minDistance = minDistance_;
    v.maxDistance = maxDistance_;
    return v;
}

void AudioSource::AddVoices(std::vector<VoiceState>& out) const {
    if (!playing_ && oneShots_.empty()) return;
    const VoiceState base = Voice();
    // Id 0 means no voice, which is what NextVoiceId gives when there is no audio state.
    if (playing_ && voice_ != 0) {
        VoiceState& v = out.emplace_back(base);
        v.id = voice_;
        // A voice with a stream leaves the clip data unset.
        if (!playingStream_ && !stream_ && clip_) v.clip = clip_->data();
        v.stream = stream_;
        v.loop = loop_;
        // Where the voice was started or last moved to, so the same value goes out each frame
        // until the next seek or play.
        v.time = startTime_;
        v.seek = seek_;
    }
    for (const OneShot& s : oneShots_) {
        VoiceState& v = out.emplace_back(base);
        v.id = s.voice;
        // Scales the volume copied from the source: 0.5 at scale 0.8 gives 0.4, and a muted source
        // stays at 0. Loop, time and seek keep their defaults for a one-shot.
        v.volume *= s.volumeScale;
        if (!s.stream) v.clip = s.clip->data();
        v.stream = s.stream;
    }
}

}  // namespace Host
