// Host::VideoPlayer: plays a video clip or URL on game time: prepare, play, pause, stop, seek,
// looping, speed, picture and sound targets, and the prepared/started/loop-point/error events,
// raised from its pass after the frame's updates. Timing comes from the VideoClip entry. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Texture.h"
#include "host/video/VideoClip.h"

namespace Host {

class AudioSource;

enum class VideoSource { VideoClip = 0, Url = 1 };
HOST_ENUM_NAMES(VideoSource, VideoClip, Url);
enum class VideoRenderMode {
    CameraFarPlane = 0,
    CameraNearPlane = 1,
    RenderTexture = 2,
    MaterialOverride = 3,
    APIOnly = 4
};
HOST_ENUM_NAMES(VideoRenderMode, CameraFarPlane, CameraNearPlane, RenderTexture, MaterialOverride, APIOnly);
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };
HOST_ENUM_NAMES(VideoAudioOutputMode, None, AudioSource, Direct, APIOnly);

class VideoPlayer : public Behaviour {
public:
    static constexpr LoopPhase kTickPhase = LoopPhase::Update;
    static constexpr int kTickOrder = HookOrder::Animation + 20;

    VideoSource source() const { return source_; }
    void SetSource(VideoSource s) { source_ = s; }
    const std::string& url() const { return url_; }
    void SetUrl(std::string url) { url_ = std::move(url); }
    const std::shared_ptr<VideoClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<VideoClip> clip) { clip_ = std::move(clip); }

    VideoRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(VideoRenderMode mode) { renderMode_ = mode; }
    // The texture the picture goes to in RenderTexture mode (borrowed: its owner releases it).
    Object* targetTexture() const { return targetTexture_.Get(); }
    void SetTargetTexture(Object* texture) { targetTexture_ = texture; }
    // What shows the picture: the target texture in RenderTexture mode, else none.
    Object* texture() const;
    // The player's own picture texture, of the video's size (no pixels: nothing is decoded): made
    // when the video is prepared, whatever the render mode, and let go when it stops.
    const std::shared_ptr<Texture2D>& internalTexture() const { return picture_; }

    VideoAudioOutputMode audioOutputMode() const { return audioOutputMode_; }
    void SetAudioOutputMode(VideoAudioOutputMode mode) { audioOutputMode_ = mode; }
    void SetTargetAudioSource(int track, AudioSource* source);
    AudioSource* GetTargetAudioSource(int track) const;

    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    bool isLooping() const { return isLooping_; }
    void SetIsLooping(bool value) { isLooping_ = value; }
    float playbackSpeed() const { return playbackSpeed_; }
    void SetPlaybackSpeed(float value) { playbackSpeed_ = value; }
    bool skipOnDrop() const { return skipOnDrop_; }
    void SetSkipOnDrop(bool value) { skipOnDrop_ = value; }

    // Finds the video; `prepareCompleted` (or `errorReceived`) follows on the player's next pass.
    void Prepare();
    // Prepares first when needed; `started` on the pass playing begins.
    void Play();
    void Pause();
    // Back to time 0 and unprepared.
    void Stop();
    bool isPrepared() const { return prepared_ != nullptr; }
    bool isPlaying() const { return playing_ && !paused_ && prepared_; }
    bool isPaused() const { return paused_; }

    // Seconds into the video; -1 frame and 0 s while not prepared. Seeks clamp to the video.
    double time() const { return time_; }
    void SetTime(double seconds);
    std::int64_t frame() const;
    void SetFrame(std::int64_t frame);
    std::uint64_t frameCount() const { return prepared_ ? prepared_->frameCount() : 0; }
    double frameRate() const { return prepared_ ? prepared_->frameRate() : 0.0; }
    double length() const { return prepared_ ? prepared_->length() : 0.0; }

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*> started;
    // At the end of the video, looping or not.
    Event<VideoPlayer*> loopPointReached;
    Event<VideoPlayer*, const std::string&> errorReceived;

    void Tick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasSource() const { return source_ == VideoSource::Url ? !url_.empty() : clip_ != nullptr; }
    // Resolves the video; false (and the error event) when there is none.
    bool FinishPrepare();

    VideoSource source_ = VideoSource::Url;
    std::string url_;
    std::shared_ptr<VideoClip> clip_;
    VideoRenderMode renderMode_ = VideoRenderMode::CameraFarPlane;
    Ref<Object> targetTexture_;
    VideoAudioOutputMode audioOutputMode_ = VideoAudioOutputMode::Direct;
    std::vector<Ref<AudioSource>> audioTargets_;
    bool playOnAwake_ = true;
    bool isLooping_ = false;
    float playbackSpeed_ = 1.0f;
    bool skipOnDrop_ = true;

    std::shared_ptr<VideoClip> prepared_;
    std::shared_ptr<Texture2D> picture_;
    bool preparing_ = false;
    bool playing_ = false;  // playing was asked for (it begins once prepared)
    bool startPending_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    HOST_REFLECTED;
};

}  // namespace Host
