/*
 * Plays a video by turning the game time kept in time_ into frame numbers. Prepare and Play mostly
 * set flags, and Tick acts on them: FinishPrepare resolves the source into timing_, decoder_,
 * sound_ and picture_, then ShowFrame puts the frame for time_ into the textures and SendAhead
 * gives the next one to the pool. At most one job is out at a time, and decoder_ and the buffers
 * in ahead_ belong to it until ahead_.done has been waited for. Event handlers may stop or destroy
 * the player, so Tick checks its state again before going on after an event.
 */
#include "host/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>
#include <string_view>

#include "host/anim/Ticker.h"
#include "host/audio/AudioSource.h"
#include "host/base/Log.h"
#include "host/base/ThreadPool.h"
#include "host/loop/EngineContext.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/render/RenderTexture.h"
#include "host/storage/Folders.h"

namespace Host {

namespace {
const EnumRegistration kSource = RegisterEnum<VideoSource>("Host.VideoSource");
const EnumRegistration kRenderMode = RegisterEnum<VideoRenderMode>("Host.VideoRenderMode");
const EnumRegistration kAudioMode = RegisterEnum<VideoAudioOutputMode>("Host.VideoAudioOutputMode");

// The file a URL names on this device ("file:///..." or a path), when there is one; none for a URL
// of another scheme.
std::string LocalFile(const std::string& url) {
    constexpr std::string_view kFileScheme = "file://";
    std::string path = url.rfind(kFileScheme, 0) == 0 ? url.substr(kFileScheme.size()) : url;
    if (path.empty() || path.find("://") != std::string::npos) return {};
    std::error_code error;
    // The error_code overload reports an unreadable path as false instead of throwing.
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

// A relative path that stays inside the folder it is taken from.
bool UnderPackaged(const std::string& file) {
    const std::filesystem::path path(file);
    if (path.is_absolute() || path.has_root_name()) return false;
    // Compares whole path components, so "Videos/../a.mp4" is refused while a name such as
    // "a..b.mp4" passes.
    return std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}
}  // namespace

// The target texture, the audio targets and the playback state are not registered here; code sets
// them at run time.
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
    // Tracks skipped over get empty references: setting track 2 first leaves 0 and 1 without a
    // source.
    if (audioTargets_.size() <= at) audioTargets_.resize(at + 1);
    audioTargets_[at] = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= audioTargets_.size()) return nullptr;
    return audioTargets_[static_cast<std::size_t>(track)].Get();
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    // Just a request: the file is opened by FinishPrepare on the next Tick, so a source or URL set
    // before then still counts.
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (!prepared_) {
        // Remembers the wish to play while unprepared; FinishPrepare turns it into startPending_.
        playing_ = true;
        paused_ = false;
        Prepare();
        return;
    }
    if (playing_ && !paused_) return;
    // Reaching here with playing_ set means the player is paused. Resuming leaves startPending_
    // alone, so the sound goes on from where it was and started is not raised again.
    if (playing_ && sound_) {
        if (AudioSource* source = GetTargetAudioSource(0)) source->UnPause();
    }
    if (!playing_) {
        startPending_ = true;
        // Played to its end before: it starts over.
        if (time_ >= timing_.length) time_ = 0.0;
    }
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (AudioSource* source = sound_ ? GetTargetAudioSource(0) : nullptr) source->Pause();
}

VideoPlayer::~VideoPlayer() {
    // The job on the pool holds a raw decoder pointer and spans into ahead_, so it must end before
    // the members are destroyed.
    WaitAhead();
}

void VideoPlayer::Stop() {
    // Must come before decoder_.reset(), since a worker may still be decoding with it.
    WaitAhead();
    if (sound_) {
        if (AudioSource* source = GetTargetAudioSource(0)) source->Stop();
        sound_.reset();
    }
    playing_ = paused_ = startPending_ = preparing_ = prepared_ = false;
    timing_ = {};
    decoder_.reset();
    file_.clear();
    shown_ = -1;
    picture_.reset();
    time_ = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!prepared_) return;
    time_ = std::clamp(seconds, 0.0, timing_.length);
    // A playing sound track follows the seek.
    if (playing_ && !paused_ && !startPending_) StartSound();
}

void VideoPlayer::StartSound() {
    AudioSource* source = sound_ ? GetTargetAudioSource(0) : nullptr;
    if (!source) return;
    source->PlayStream(sound_->Restart(time_));
    sound_->Fill(isLooping_);
}

std::int64_t VideoPlayer::frame() const {
    if (!prepared_) return -1;
    // At the very end the last frame shows.
    const auto last = static_cast<std::int64_t>(timing_.frameCount) - 1;
    // The small addition keeps a time meant as an exact frame boundary from rounding down to the
    // frame before, as when SetFrame(61) at 25 frames a second stores 61 / 25. With 100 frames, a
    // time_ of 4.0 gives 100, which is capped to 99.
    return std::min(static_cast<std::int64_t>(std::floor(time_ * timing_.frameRate + 1e-9)), last);
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    if (!prepared_ || !(timing_.frameRate > 0.0)) return;
    // Out-of-range frames are clamped as seconds: in a 4 s video at 25 frames a second, frame 150
    // becomes 6.0 s, then 4.0 s, and shows as frame 99.
    SetTime(static_cast<double>(frame) / timing_.frameRate);
}

bool VideoPlayer::FinishPrepare() {
    preparing_ = false;
    std::shared_ptr<VideoClip> found;
    std::string what;
    std::string path;
    if (source_ == VideoSource::Url) {
        what = "URL '" + url_ + "'";
        // An entry found for the URL wins; a local file is looked for only without one.
        if (!url_.empty()) found = VideoClip::ForUrl(url_);
        if (!found) path = LocalFile(url_);
    } else {
        what = "its clip";
        found = clip_;
    }
    // An entry that names no file leaves path empty and falls through to the branches that use its
    // timing alone.
    if (found && !found->file().empty()) {
        if (!UnderPackaged(found->file())) {
            Fail("Cannot play " + what + ": its entry's file '" + found->file() +
                 "' is not a path in the packaged folder");
            return false;
        }
        path = Folders::Packaged() + "/" + found->file();
    }
    if (!path.empty()) {
        auto decoder = std::make_unique<VideoDecoder>();
        if (const std::string error = decoder->Open(path); !error.empty()) {
            Fail("Cannot play " + what + ": '" + path + "': " + error);
            return false;
        }
        timing_ = {decoder->length(), decoder->frameRate(), decoder->frameCount(), decoder->width(), decoder->height()};
        decoder_ = std::move(decoder);
        file_ = path;
        // The target source is looked up once, here, so one assigned after preparing gets no sound
        // until the video is prepared again. A track that does not open is left out and the
        // picture plays without it.
        if (audioOutputMode_ == VideoAudioOutputMode::AudioSource && GetTargetAudioSource(0)) {
            auto track = std::make_unique<VideoAudioTrack>();
            if (track->Open(path)) sound_ = std::move(track);
        }
        picture_ = std::make_shared<Texture2D>(timing_.width, timing_.height, TextureFormat::RGBA32, false);
    } else if (!found || found->frameCount() == 0) {
        Fail("Cannot play " + what + ": no video entry" + (found ? " with a length" : ""));
        return false;
    } else {
        timing_ = {found->length(), found->frameRate(), found->frameCount(), found->width(), found->height()};
        picture_ = std::make_shared<Texture2D>(timing_.width, timing_.height);
    }
    prepared_ = true;
    picture_->SetName("VideoTexture");
    shown_ = -1;
    time_ = 0.0;
    if (playing_) startPending_ = true;
    return true;
}

void VideoPlayer::Fail(const std::string& message) {
    // Stopping comes before the event, so a handler sees an unprepared player and can call Play
    // with another source without that request being cleared.
    Stop();
    Log::Error("VideoPlayer on '" + gameObject()->name() + "': " + message);
    errorReceived.Raise(this, message);
}

RenderTexture* VideoPlayer::DrawTarget() const {
    if (renderMode_ != VideoRenderMode::RenderTexture) return nullptr;
    auto* target = dynamic_cast<RenderTexture*>(targetTexture_.Get());
    return target && target->IsCreated() ? target : nullptr;
}

void VideoPlayer::WaitAhead() {
    // Waiting on a future without shared state is undefined, hence the check. The job's error text
    // is dropped because wait() is used and not get().
    if (ahead_.done.valid()) ahead_.done.wait();
    ahead_.done = {};
}

bool VideoPlayer::ShowFrame() {
    if (!decoder_) return true;
    const std::int64_t at = frame();
    RenderTexture* target = DrawTarget();
    if (at != shown_) {
        bool ahead = ahead_.done.valid() && ahead_.frame == at;
        std::string error;
        // The result is collected even when it is for another frame: get() blocks until the worker
        // has let go of the decoder and leaves the future invalid, so the decoder can be used here
        // and new work can be sent.
        if (ahead_.done.valid()) {
            try {
                error = ahead_.done.get();
            } catch (const std::exception&) {
                ahead = false;  // the pool refused the work (shutting down): decoded here
            }
        }
        // Decoding here also replaces any error from a frame made ahead that is no longer wanted,
        // so a bad frame that is skipped does not stop the player.
        if (!ahead) error = decoder_->Decode(at);
        if (!error.empty()) {
            Fail("Cannot play '" + file_ + "': " + error);
            return false;
        }
        // Not made ahead: converted here, into the buffers the work ahead uses (it is done).
        const int pw = picture_->width(), ph = picture_->height();
        if (!ahead) {
            ahead_.picture.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
            decoder_->Convert(pw, ph, ahead_.picture);
        }
        if (picture_->SwapPixels32(ahead_.picture)) picture_->Apply(false);
        if (target) {
            const int w = target->width(), h = target->height();
            // The decoder still holds frame `at`, so a target that appeared or changed size since
            // the work was sent needs just another conversion. Work sent without a target has
            // width 0 and so never matches a created one.
            if (!ahead || ahead_.targetWidth != w || ahead_.targetHeight != h) {
                ahead_.target.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                decoder_->Convert(w, h, ahead_.target);
            }
            target->SwapPixels32(ahead_.target);
        }
        shown_ = at;
    }
    // When the frame has not changed since the last pass, earlier work may still be out; it is
    // kept and no second job is sent.
    if (playing_ && !paused_ && !ahead_.done.valid()) SendAhead(at, target);
    return true;
}

void VideoPlayer::SendAhead(std::int64_t shown, const RenderTexture* target) {
    EngineContext* engine = EngineContext::Current();
    ThreadPool* pool = engine ? engine->pool() : nullptr;
    // Without a pool nothing is made ahead, and ShowFrame decodes each new frame on its own
    // thread.
    if (!pool) return;
    // As far on as this frame went, and at least the frame after the one shown.
    const auto last = static_cast<std::int64_t>(timing_.frameCount) - 1;
    // At time_ 0.125 with a step of 0.125 s, speed 1 and 25 frames a second, t is 0.25 and next is
    // 6. A negative speed counts as no movement.
    double t = time_ + std::max(0.0, static_cast<double>(Time::DeltaTime()) * playbackSpeed_);
    if (t >= timing_.length) {
        if (!isLooping_) return;
        t = std::fmod(t, timing_.length);
    }
    std::int64_t next = std::min(static_cast<std::int64_t>(std::floor(t * timing_.frameRate + 1e-9)), last);
    // Short steps often stay within one frame: 0.01 s at 25 frames a second moves a quarter of a
    // frame. The following frame is then made ready early, which is frame 0 after the last one
    // when looping.
    if (next == shown) {
        if (shown < last)
            next = shown + 1;
        else if (isLooping_)
            next = 0;
        else
            return;
    }
    ahead_.frame = next;
    const int pw = picture_->width(), ph = picture_->height();
    const int tw = target ? target->width() : 0, th = target ? target->height() : 0;
    // Sized on every call because ShowFrame has passed these buffers to SwapPixels32 and the
    // target may have changed. This must precede the spans below, which a later resize could leave
    // dangling.
    ahead_.picture.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
    ahead_.target.resize(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
    ahead_.targetWidth = tw;
    ahead_.targetHeight = th;
    // The buffers keep their size until the work is waited for; nothing else reads the decoder.
    ahead_.done = pool->Submit([decoder = decoder_.get(), next, picture = std::span<Color32>(ahead_.picture), pw, ph,
                                into = std::span<Color32>(ahead_.target), tw, th] {
        // Runs on a worker with captured values only, so it reads no player or texture state. An
        // error travels back through the future for ShowFrame to report.
        std::string error = decoder->Decode(next);
        if (!error.empty()) return error;
        decoder->Convert(pw, ph, picture);
        if (tw > 0) decoder->Convert(tw, th, into);
        return std::string();
    });
}

void VideoPlayer::Tick() {
    // Turns null if a handler destroys the player during this call, which the checks after the
    // events rely on.
    const Ref<VideoPlayer> self(this);
    if (preparing_) {
        if (!FinishPrepare() || !self) return;
        // The first frame is in the pictures once prepared.
        if (!ShowFrame()) return;
        prepareCompleted.Raise(this);
        // A handler may have called Stop, which clears timing_ and the decoder used below.
        if (!self || !prepared_) return;
    }
    if (!prepared_) return;
    if (!playing_ || paused_) {
        // A seek while paused or stopped shows its frame.
        ShowFrame();
        return;
    }
    // Sound starts at time_ before this pass's step is added. The same pass then advances, so a
    // start from 0 with a 0.125 s step at 25 frames a second ends on frame 3.
    if (startPending_) {
        startPending_ = false;
        StartSound();
        started.Raise(this);
        if (!self || !prepared_ || !playing_ || paused_) return;
    }
    const double length = timing_.length;
    time_ += static_cast<double>(Time::DeltaTime()) * playbackSpeed_;
    if (sound_) sound_->Fill(isLooping_);
    if (time_ < length) {
        ShowFrame();
        return;
    }
    if (isLooping_) {
        // Keeps the overshoot, so looping does not drift: 3.95 s plus 0.125 s in a 4 s video gives
        // 0.075 s, which is frame 1 at 25 frames a second.
        time_ = std::fmod(time_, length);
    } else {
        // The last frame stays shown; playing is over.
        time_ = length;
        // With time_ at the full length and playing_ cleared, the next Play rewinds to 0 and
        // raises started again.
        playing_ = false;
    }
    if (!ShowFrame()) return;
    // Raised after the new frame is in place, and once per pass even if the step spans several
    // lengths. It comes last, so no check of the player is needed after it.
    loopPointReached.Raise(this);
}

}  // namespace Host
