// Qor::UI::QorVideoPlayer: plays a video from a URL into the raw image on its object, the sound
// through an audio source, both found or added on the object when the component starts; keeps its
// own play clock and ends the video within 0.1 s of its duration, reporting start, pause, resume and
// finish through callbacks. Main thread.
#pragma once

#include <functional>
#include <string>

#include "host/object/Component.h"

namespace Host {
class AudioSource;
class RawImage;
class VideoPlayer;
}  // namespace Host

namespace Qor::UI {

class QorVideoPlayer : public Host::Behaviour {
public:
    using Callback = std::function<void()>;

    Callback OnStart;
    Callback OnPause;
    Callback OnResume;
    Callback OnFinish;

    // Prepares `url` and plays it once prepared; the start is reported on the first playing frame.
    void Play(const std::string& url);
    // The player's prepare-completed handler: logs and starts playback.
    void Prepared(Host::VideoPlayer* player);
    bool Paused() const;
    // Only while playing.
    void Pause();
    // Only while paused.
    void Resume();
    // Only while playing: stopped and reported finished.
    void Stop();
    void SetAudioValue(float value);
    float GetAudioValue() const;
    // Only once prepared: seeks to `value` seconds (the offset from the current time; below 0 gives
    // 0) and takes the player's time as the play clock.
    void SetVideoTime(double value);
    void SetVideoTimeOffset(float offset);
    float GetVideoTime() const { return mCurTime; }
    float GetVideoDuration() const { return mDuration; }

    void SetOnStartListener(Callback action) { OnStart = std::move(action); }
    void SetOnPauseListener(Callback action) { OnPause = std::move(action); }
    void SetOnFinishListener(Callback action) { OnFinish = std::move(action); }

    Host::VideoPlayer* videoPlayer() const { return mVideoPlayer; }
    Host::AudioSource* audioSource() const { return mAudioSource; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // False, with an error line naming `operation`, before the component has started.
    bool HasPlayer(const char* operation) const;
    void OnStartPlay();
    void OnPausePlay();
    void OnResumePlay();
    void OnFinishPlay();

    float mCurTime = 0;
    float mDuration = 0;
    Host::VideoPlayer* mVideoPlayer = nullptr;
    Host::AudioSource* mAudioSource = nullptr;
    Host::RawImage* mRawImage = nullptr;
    bool mIsNeedInited = false;
    bool mIsInited = false;
};

}  // namespace Qor::UI
