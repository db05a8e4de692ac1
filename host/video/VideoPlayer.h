// Host::VideoPlayer: plays a video clip or URL on game time: prepare, play, pause, stop, seek,
// looping, speed, picture and sound targets, and the prepared/started/loop-point/error events,
// raised from its pass after the frame's updates. A video file's frame for the player's time goes
// into its pictures on that pass; while playing, the frame after it is decoded ahead on the
// host's pool, and the pass that shows it waits for it, so what shows never depends on the
// pool's timing. In AudioSource mode the file's sound track plays through the target source of
// track 0. An entry without a file gives timing alone. Main thread.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Texture.h"
#include "host/video/VideoAudioTrack.h"
#include "host/video/VideoClip.h"
#include "host/video/VideoDecoder.h"

namespace Host {

class AudioSource;
class RenderTexture;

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
    ~VideoPlayer() override;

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
    // What shows the picture: the target texture in RenderTexture mode, else none. A created
    // RenderTexture target receives each frame scaled to its size (RenderTexture::GetPixels32).
    Object* texture() const;
    // The player's own picture texture, of the video's size, made when the video is prepared,
    // whatever the render mode (the camera planes show it), and let go when it stops. With a video
    // file it holds the current frame's pixels (applied once per new frame); with an entry of
    // timing alone it has no pixels.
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

    // Finds the video: the URL's entry (VideoClip::ForUrl) or the clip, and the file it names, else
    // a URL's own local file; `prepareCompleted` (or `errorReceived`, naming the file and the
    // reason when it cannot be read) follows on the player's next pass.
    void Prepare();
    // Prepares first when needed; `started` on the pass playing begins.
    void Play();
    void Pause();
    // Back to time 0 and unprepared.
    void Stop();
    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_ && !paused_ && prepared_; }
    bool isPaused() const { return paused_; }

    // Seconds into the video; -1 frame and 0 s while not prepared. Seeks clamp to the video.
    double time() const { return time_; }
    void SetTime(double seconds);
    std::int64_t frame() const;
    void SetFrame(std::int64_t frame);
    // The stream's own with a video file, else the entry's; 0 while not prepared.
    std::uint64_t frameCount() const { return timing_.frameCount; }
    double frameRate() const { return timing_.frameRate; }
    double length() const { return timing_.length; }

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
    struct Timing {
        double length = 0.0;
        double frameRate = 0.0;
        std::uint64_t frameCount = 0;
        int width = 0;
        int height = 0;
    };

    bool HasSource() const { return source_ == VideoSource::Url ? !url_.empty() : clip_ != nullptr; }
    // Resolves the video and opens its file; false (and the error event) when there is none.
    bool FinishPrepare();
    // Stops, logs and raises the error event.
    void Fail(const std::string& message);
    // Puts the frame for the current time into the pictures when it is not the one shown, from
    // the work ahead when that made it, then (playing) sends the next frame ahead; false (after
    // the error event) when it does not decode.
    bool ShowFrame();
    // The created render texture the pictures go to; none in the other modes.
    RenderTexture* DrawTarget() const;
    // The frame the next pass most likely shows, decoded and converted on the pool.
    void SendAhead(std::int64_t shown, const RenderTexture* target);
    // Waits for the work ahead and lets its result go.
    void WaitAhead();
    // The sound track into the target audio source from the current time, when there is one.
    void StartSound();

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

    bool prepared_ = false;
    Timing timing_;
    std::unique_ptr<VideoDecoder> decoder_;  // none for an entry of timing alone
    // The file's sound track, in AudioSource mode with a target for track 0 (none without one).
    std::unique_ptr<VideoAudioTrack> sound_;
    std::string file_;         // the decoded file, for errors
    std::int64_t shown_ = -1;  // the frame in the pictures
    struct Ahead {
        std::future<std::string> done;  // valid while a worker holds the decoder
        std::int64_t frame = -1;
        std::vector<Color32> picture;
        std::vector<Color32> target;
        int targetWidth = 0;
        int targetHeight = 0;
    };
    Ahead ahead_;
    std::shared_ptr<Texture2D> picture_;
    bool preparing_ = false;
    bool playing_ = false;  // playing was asked for (it begins once prepared)
    bool startPending_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    HOST_REFLECTED;
};

}  // namespace Host
