/*
 * Runs one video at a time through a prepare, play and finish cycle on the host's player. Play
 * resets the state and asks for preparation, Prepared starts playback once that is done, and
 * Update spots the first playing frame, measures the duration and from then on watches for the
 * end. mIsNeedInited holds from Play until that first frame, mIsInited from that frame until the
 * finish. Start has to run before Play, since it supplies the player and the audio source.
 */
#include "core/Runtime/UI/QorVideoPlayer.h"

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/audio/AudioSource.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/ui/Image.h"
#include "host/video/VideoPlayer.h"

namespace Qor::UI {

namespace {

// A tagged line, written only while the framework's logger is on.
void Tagged(const char* text, const char* member) {
    if (const D* d = D::I()) DExtensions::Log(*d, text, member);
}

void Raise(const QorVideoPlayer::Callback& callback) {
    if (callback) callback();
}

// The component of its kind on the object, else a new one.
template <typename T>
T* FindOrAdd(Host::GameObject* object) {
    if (T* found = object->GetComponent<T>()) return found;
    return object->AddComponent<T>();
}

}  // namespace

void QorVideoPlayer::Awake() {
    // Update tests this before setting the texture, so a video on an object with no raw image
    // still runs and reports its callbacks.
    mRawImage = gameObject()->GetComponent<Host::RawImage>();
}

void QorVideoPlayer::Start() {
    mVideoPlayer = FindOrAdd<Host::VideoPlayer>(gameObject());
    mAudioSource = FindOrAdd<Host::AudioSource>(gameObject());
    // Neither component may start by itself; playback waits for Play and the prepare step.
    mVideoPlayer->SetPlayOnAwake(false);
    mAudioSource->SetPlayOnAwake(false);
    mAudioSource->Pause();
}

bool QorVideoPlayer::HasPlayer(const char* operation) const {
    if (Host::IsAlive(mVideoPlayer) && Host::IsAlive(mAudioSource)) return true;
    D::Error(std::string("[QorVideoPlayer] ") + operation + " before the component started on \"" +
             gameObject()->name() + "\"");
    return false;
}

void QorVideoPlayer::Play(const std::string& url) {
    if (!HasPlayer("Play")) return;
    mCurTime = 0;
    mDuration = 0;
    mIsNeedInited = true;
    // Keeps Update from testing for the end too early: with the time and mDuration both 0 the gap
    // is within 0.1 and the video would finish at once.
    mIsInited = false;
    // Playing again restarts the cycle: the player lets go of the video it holds and prepares anew.
    if (mVideoPlayer->isPrepared()) mVideoPlayer->Stop();
    mVideoPlayer->SetSource(Host::VideoSource::Url);
    mVideoPlayer->SetUrl(url);
    mVideoPlayer->SetAudioOutputMode(Host::VideoAudioOutputMode::AudioSource);
    mVideoPlayer->SetTargetAudioSource(0, mAudioSource);
    // Each call subscribes again; the subscriptions go with this component.
    mVideoPlayer->prepareCompleted.Add(this, [this](Host::VideoPlayer* player) { Prepared(player); });
    mVideoPlayer->Prepare();
}

void QorVideoPlayer::Prepared(Host::VideoPlayer* player) {
    Tagged("Prepared....", "Prepared");
    if (Host::IsAlive(player)) player->Play();
}

bool QorVideoPlayer::Paused() const {
    return Host::IsAlive(mVideoPlayer) && mVideoPlayer->isPaused();
}

void QorVideoPlayer::Pause() {
    if (!Host::IsAlive(mVideoPlayer) || !mVideoPlayer->isPlaying()) return;
    mVideoPlayer->Pause();
    OnPausePlay();
}

void QorVideoPlayer::Resume() {
    if (!Host::IsAlive(mVideoPlayer) || !mVideoPlayer->isPaused()) return;
    mVideoPlayer->Play();
    OnResumePlay();
}

void QorVideoPlayer::Stop() {
    if (!Host::IsAlive(mVideoPlayer) || !mVideoPlayer->isPlaying()) return;
    mVideoPlayer->Stop();
    OnFinishPlay();
}

void QorVideoPlayer::SetAudioValue(float value) {
    if (HasPlayer("SetAudioValue")) mAudioSource->SetVolume(value);
}

float QorVideoPlayer::GetAudioValue() const {
    return Host::IsAlive(mAudioSource) ? mAudioSource->volume() : 0.0f;
}

void QorVideoPlayer::SetVideoTime(double value) {
    if (!Host::IsAlive(mVideoPlayer) || !mVideoPlayer->isPrepared()) return;
    mVideoPlayer->SetTime(value);
    // Read back from the player, not copied from the argument, so the clock follows the position
    // the player reports.
    mCurTime = static_cast<float>(mVideoPlayer->time());
}

void QorVideoPlayer::SetVideoTimeOffset(float offset) {
    if (!Host::IsAlive(mVideoPlayer) || !mVideoPlayer->isPrepared()) return;
    const float t = static_cast<float>(mVideoPlayer->time()) + offset;
    // At 3 s an offset of -5 gives -2, which becomes 0.
    mVideoPlayer->SetTime(t > 0 ? t : 0.0);
    mCurTime = static_cast<float>(mVideoPlayer->time());
}

void QorVideoPlayer::Update() {
    if (!Host::IsAlive(mVideoPlayer)) return;
    if (mVideoPlayer->isPlaying() && mIsNeedInited) {
        mIsNeedInited = false;
        if (Host::IsAlive(mRawImage)) mRawImage->SetTexture(mVideoPlayer->internalTexture());
        // 300 frames at 30 per second give 10 s. Set before OnStartPlay so that an OnStart
        // callback can already read the duration.
        mDuration = static_cast<float>(static_cast<double>(mVideoPlayer->frameCount()) / mVideoPlayer->frameRate());
        mIsInited = true;
        OnStartPlay();
    }
    // Tested after OnStartPlay because its callback may call Stop or Play, which clear the flag.
    if (!mIsInited) return;
    const double time = mVideoPlayer->time();
    // With a duration of 10 s the end is taken from about 9.9 s on; the second test catches a long
    // frame that jumps over the window, say from 9.8 to 10.3.
    if (std::fabs(static_cast<float>(time) - mDuration) <= 0.1f || time > mDuration) {
        mVideoPlayer->SetFrame(static_cast<std::int64_t>(mVideoPlayer->frameCount()));
        mVideoPlayer->Stop();
        OnFinishPlay();
        return;
    }
    // Frame time drives just the clock that GetVideoTime returns; the end test above uses the
    // player's own time.
    if (mVideoPlayer->isPlaying()) mCurTime += Host::Time::DeltaTime();
}

void QorVideoPlayer::OnStartPlay() {
    Tagged("OnStartPlay....", "OnStartPlay");
    Raise(OnStart);
}

void QorVideoPlayer::OnPausePlay() {
    Tagged("OnPausePlay....", "OnPausePlay");
    Raise(OnPause);
}

void QorVideoPlayer::OnResumePlay() {
    Tagged("OnResumePlay....", "OnResumePlay");
    Raise(OnResume);
}

void QorVideoPlayer::OnFinishPlay() {
    // Cleared before the callback, so Update's end test does not report the same finish again on
    // the next frame.
    mIsInited = false;
    Tagged("OnFinishPlay....", "OnFinishPlay");
    Raise(OnFinish);
}

}  // namespace Qor::UI
