#include "host/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "host/anim/Ticker.h"
#include "host/audio/AudioSource.h"
#include "host/base/Log.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

namespace {
const EnumRegistration kSource = RegisterEnum<VideoSource>("Host.VideoSource");
const EnumRegistration kRenderMode = RegisterEnum<VideoRenderMode>("Host.VideoRenderMode");
const EnumRegistration kAudioMode = RegisterEnum<VideoAudioOutputMode>("Host.VideoAudioOutputMode");
}  // namespace

const TypeRegistration VideoPlayer::reflection_ = RegisterType<VideoPlayer>("Host.VideoPlayer")
                                                      .Base<Behaviour>()
                                                      .Module("Host")
                                                      .Field("source", &VideoPlayer::source_)
                                                      .Field("url", &VideoPlayer::url_)
                                                      .Field("clip", &VideoPlayer::clip_)
                                                      .Field("renderMode", &VideoPlayer::renderMode_)
                                                      .Field("audioOutputMode", &VideoPlayer::audioOutputMode_)
                                                      .Field("playOnAwake", &VideoPlayer::playOnAwake_)
                                                      .Field("isLooping", &VideoPlayer::isLooping_)
                                                      .Field("playbackSpeed", &VideoPlayer::playbackSpeed_)
                                                      .Field("skipOnDrop", &VideoPlayer::skipOnDrop_);

void VideoPlayer::OnEnable() {
    Ticker<VideoPlayer>::Add(this);
    if (playOnAwake_ && HasSource()) Play();
}

void VideoPlayer::OnDisable() {
    Ticker<VideoPlayer>::Remove(this);
    Stop();
}

Object* VideoPlayer::texture() const {
    return renderMode_ == VideoRenderMode::RenderTexture ? targetTexture_.Get() : nullptr;
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    if (track < 0) return;
    const auto at = static_cast<std::size_t>(track);
    if (audioTargets_.size() <= at) audioTargets_.resize(at + 1);
    audioTargets_[at] = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= audioTargets_.size()) return nullptr;
    return audioTargets_[static_cast<std::size_t>(track)].Get();
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (!prepared_) {
        playing_ = true;
        paused_ = false;
        Prepare();
        return;
    }
    if (playing_ && !paused_) return;
    if (!playing_) {
        startPending_ = true;
        // Played to its end before: it starts over.
        if (time_ >= prepared_->length()) time_ = 0.0;
    }
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    if (playing_ && !paused_) paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = paused_ = startPending_ = preparing_ = false;
    prepared_.reset();
    picture_.reset();
    time_ = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!prepared_) return;
    time_ = std::clamp(seconds, 0.0, prepared_->length());
}

std::int64_t VideoPlayer::frame() const {
    if (!prepared_) return -1;
    // At the very end the last frame shows.
    const auto last = static_cast<std::int64_t>(prepared_->frameCount()) - 1;
    return std::min(static_cast<std::int64_t>(std::floor(time_ * prepared_->frameRate() + 1e-9)), last);
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    if (!prepared_ || !(prepared_->frameRate() > 0.0)) return;
    SetTime(static_cast<double>(frame) / prepared_->frameRate());
}

bool VideoPlayer::FinishPrepare() {
    preparing_ = false;
    std::shared_ptr<VideoClip> found;
    std::string what;
    if (source_ == VideoSource::Url) {
        what = "URL '" + url_ + "'";
        if (!url_.empty()) found = VideoClip::ForUrl(url_);
    } else {
        what = "its clip";
        found = clip_;
    }
    if (!found || found->frameCount() == 0) {
        playing_ = paused_ = false;
        const std::string message = "Cannot play " + what + ": no video entry" + (found ? " with a length" : "");
        Log::Error("VideoPlayer on '" + gameObject()->name() + "': " + message);
        errorReceived.Raise(this, message);
        return false;
    }
    prepared_ = std::move(found);
    picture_ = std::make_shared<Texture2D>(prepared_->width(), prepared_->height());
    picture_->SetName("VideoTexture");
    time_ = 0.0;
    if (playing_) startPending_ = true;
    return true;
}

void VideoPlayer::Tick() {
    const Ref<VideoPlayer> self(this);
    if (preparing_) {
        if (!FinishPrepare() || !self) return;
        prepareCompleted.Raise(this);
        if (!self || !prepared_) return;
    }
    if (!prepared_ || !playing_ || paused_) return;
    if (startPending_) {
        startPending_ = false;
        started.Raise(this);
        if (!self || !prepared_ || !playing_ || paused_) return;
    }
    const double length = prepared_->length();
    time_ += static_cast<double>(Time::DeltaTime()) * playbackSpeed_;
    if (time_ < length) return;
    if (isLooping_) {
        time_ = std::fmod(time_, length);
    } else {
        // The last frame stays shown; playing is over.
        time_ = length;
        playing_ = false;
    }
    loopPointReached.Raise(this);
}

}  // namespace Host
