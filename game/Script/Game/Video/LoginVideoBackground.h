// LoginVideoBackground: the title scene's background video (by default the packaged
// "Videos/login_bg.mp4"), played into a render texture shown by a full-screen raw image and faded
// in; it tells the title scene when it is ready, and falls back to a still image on devices with
// less than 2048 MB of memory or when playback fails. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/audio/AudioSource.h"
#include "host/base/Event.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/RenderTexture.h"
#include "host/render/Sprite.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/video/VideoPlayer.h"

class LoginVideoBackground : public Host::Behaviour {
public:
    static constexpr int kLowMemoryMB = 2048;

    // Set per scene object.
    std::string videoFileName = "login_bg.mp4";
    bool useRemoteUrl = false;
    std::string remoteVideoUrl;
    bool autoPlay = true;
    bool loop = true;
    bool mute = true;
    bool skipFirstFrame = false;
    float playbackSpeed = 1.0f;
    Host::Ref<Host::RawImage> displayImage;
    Host::Vector2Int renderTextureSize{1280, 720};
    bool autoFitScreen = true;
    bool enableFadeIn = true;
    float fadeInDuration = 1.0f;  // seconds
    bool useHardwareDecoding = true;
    bool enableFallback = true;
    std::shared_ptr<Host::Sprite> fallbackImage;
    bool showDebugInfo = false;

    Host::Event<> OnVideoReady;
    Host::Event<> OnVideoStarted;
    Host::Event<> OnVideoFinished;
    Host::Event<const std::string&> OnVideoError;

    // Nothing in fallback; plays when ready, else prepares and plays.
    void Play();
    void Pause();
    // Readiness stays, so a later Play needs no new prepare.
    void Stop();
    void SetVolume(float volume);
    void SetMute(bool value);

    bool IsPlaying() const { return isPlaying; }
    bool IsReady() const { return isVideoReady; }
    bool IsFallback() const { return useFallback; }
    Host::VideoPlayer* Player() const { return videoPlayer.Get(); }
    const std::shared_ptr<Host::RenderTexture>& RenderTexture() const { return renderTexture; }

    HOST_REFLECTED;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateRenderTexture();
    void SetupVideoPlayer();
    void PrepareAndPlay();
    void UseFallbackImage();
    void StartFadeIn();
    Host::Routine FadeIn();
    Host::Routine PlayAtEndOfFrame();
    void Debug(const std::string& line) const;

    void OnPrepared(Host::VideoPlayer* player);
    void OnStarted(Host::VideoPlayer* player);
    void OnLoopPointReached(Host::VideoPlayer* player);
    void OnError(Host::VideoPlayer* player, const std::string& message);

    Host::Ref<Host::VideoPlayer> videoPlayer;
    Host::Ref<Host::AudioSource> audioSource;
    std::shared_ptr<Host::RenderTexture> renderTexture;
    Host::Ref<Host::CanvasGroup> canvasGroup;
    bool isVideoReady = false;
    bool isPlaying = false;
    bool useFallback = false;
    bool subscribed_ = false;
};
