/*
 * Plays a video, or a still picture in its place, on an image behind the login screen. Awake
 * builds the render target and either chooses the picture or wires the player; Start then begins
 * loading if autoPlay is set. From there the player's events drive the work: prepared leads to
 * playing, started to the fade-in, and an error to the picture if there is one. useFallback, once
 * set, keeps Start and Play away from the video.
 */
#include "game/Script/Game/Video/LoginVideoBackground.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Video/VideoPatchNumbers.h"
#include "game/Script/Game/Video/VideoSettings.h"
#include "host/device/SystemInfo.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/routine/Routine.h"
#include "host/ui/RectTransform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration LoginVideoBackground::reflection_ =
    Host::RegisterType<LoginVideoBackground>("LoginVideoBackground")
        .Base<Host::Behaviour>()
        .Field("videoFileName", &LoginVideoBackground::videoFileName)
        .Field("useRemoteUrl", &LoginVideoBackground::useRemoteUrl)
        .Field("remoteVideoUrl", &LoginVideoBackground::remoteVideoUrl)
        .Field("autoPlay", &LoginVideoBackground::autoPlay)
        .Field("loop", &LoginVideoBackground::loop)
        .Field("mute", &LoginVideoBackground::mute)
        .Field("skipFirstFrame", &LoginVideoBackground::skipFirstFrame)
        .Field("playbackSpeed", &LoginVideoBackground::playbackSpeed)
        .Field("displayImage", &LoginVideoBackground::displayImage)
        .Field("autoFitScreen", &LoginVideoBackground::autoFitScreen)
        .Field("enableFadeIn", &LoginVideoBackground::enableFadeIn)
        .Field("fadeInDuration", &LoginVideoBackground::fadeInDuration)
        .Field("useHardwareDecoding", &LoginVideoBackground::useHardwareDecoding)
        .Field("enableFallback", &LoginVideoBackground::enableFallback)
        .Field("fallbackImage", &LoginVideoBackground::fallbackImage)
        .Field("showDebugInfo", &LoginVideoBackground::showDebugInfo);

void LoginVideoBackground::Debug(const std::string& line) const {
    if (showDebugInfo) Qor::D::Log(line);
}

// The order counts: the image is made transparent before it gets a texture, and the render texture
// exists before the player is pointed at it or the still picture replaces it on the image.
void LoginVideoBackground::Awake() {
    videoPlayer = gameObject()->GetOrAddComponent<Host::VideoPlayer>();
    if (!mute) audioSource = gameObject()->GetOrAddComponent<Host::AudioSource>();
    if (enableFadeIn && Host::IsAlive(displayImage)) {
        canvasGroup = displayImage->gameObject()->GetOrAddComponent<Host::CanvasGroup>();
        canvasGroup->SetAlpha(0.0f);
    }
    CreateRenderTexture();
    // On a device with little memory the player is never configured or subscribed. useFallback is
    // set even when there is no picture, so Start does not load the video either.
    if (enableFallback && Host::SystemInfo::SystemMemorySize() < kLowMemoryMB) {
        UseFallbackImage();
        return;
    }
    SetupVideoPlayer();
}

void LoginVideoBackground::CreateRenderTexture() {
    // Frees the old target before its handle is replaced, so a repeated call does not hold two.
    if (renderTexture) renderTexture->Release();
    renderTexture =
        std::make_shared<Host::RenderTexture>(renderTextureSize.x, renderTextureSize.y, 0, "LoginVideoRenderTexture");
    renderTexture->Create();
    if (!Host::IsAlive(displayImage)) return;
    displayImage->SetTexture(renderTexture);
    if (!autoFitScreen) return;
    if (auto* rect = displayImage->gameObject()->GetComponent<Host::RectTransform>()) {
        // Anchors at opposite corners with no extra size make the image fill its parent and follow
        // its size.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}

void LoginVideoBackground::SetupVideoPlayer() {
    Host::VideoPlayer* player = videoPlayer.Get();
    player->SetPlayOnAwake(false);
    player->SetRenderMode(Host::VideoRenderMode::RenderTexture);
    // The player gets a raw pointer while this component keeps ownership, so the texture must
    // outlive its use there. OnDestroy stops the player before it releases the texture.
    player->SetTargetTexture(renderTexture.get());
    player->SetIsLooping(loop);
    player->SetPlaybackSpeed(playbackSpeed);
    player->SetSkipOnDrop(true);
    if (mute || !Host::IsAlive(audioSource)) {
        player->SetAudioOutputMode(Host::VideoAudioOutputMode::None);
    } else {
        player->SetAudioOutputMode(Host::VideoAudioOutputMode::AudioSource);
        player->SetTargetAudioSource(0, audioSource.Get());
    }
    if (useHardwareDecoding) Debug("[LoginVideoBackground] 使用硬件解码");
    // Each handler is added under `this`, the key by which OnDestroy removes them. They capture
    // `this` too, so none may stay subscribed after the component is gone.
    player->prepareCompleted.Add(this, [this](Host::VideoPlayer* p) { OnPrepared(p); });
    player->started.Add(this, [this](Host::VideoPlayer* p) { OnStarted(p); });
    player->loopPointReached.Add(this, [this](Host::VideoPlayer* p) { OnLoopPointReached(p); });
    player->errorReceived.Add(this, [this](Host::VideoPlayer* p, const std::string& m) { OnError(p, m); });
    subscribed_ = true;
}

void LoginVideoBackground::Start() {
    if (!useFallback && autoPlay) PrepareAndPlay();
}

// Only starts the loading; playback follows in OnPrepared. An empty path is reported through
// OnVideoError and leaves the state unchanged.
void LoginVideoBackground::PrepareAndPlay() {
    const std::string path = useRemoteUrl ? remoteVideoUrl : PackagedVideoPath(videoFileName);
    if (path.empty()) {
        Qor::D::Error("[LoginVideoBackground] 视频路径为空");
        OnVideoError.Raise("视频路径为空");
        return;
    }
    if (!Host::IsAlive(videoPlayer)) return;
    Debug("[LoginVideoBackground] 加载视频: " + path);
    videoPlayer->SetSource(Host::VideoSource::Url);
    videoPlayer->SetUrl(path);
    videoPlayer->Prepare();
}

// Playback starts here whether Start or an early Play asked for the loading. Listeners of
// OnVideoReady run before the first Play call.
void LoginVideoBackground::OnPrepared(Host::VideoPlayer* player) {
    isVideoReady = true;
    Debug("[LoginVideoBackground] 视频准备完成");
    OnVideoReady.Raise();
    if (skipFirstFrame) {
        player->SetFrame(0);
        StartCoroutine(PlayAtEndOfFrame());
    } else {
        player->Play();
    }
}

// The player may be destroyed during the wait, so it is tested again before use.
Host::Routine LoginVideoBackground::PlayAtEndOfFrame() {
    co_yield Host::WaitForEndOfFrame{};
    if (Host::IsAlive(videoPlayer)) videoPlayer->Play();
}

// isPlaying follows the player's own started event, not the call to Play, so it stays false while
// the video is still loading.
void LoginVideoBackground::OnStarted(Host::VideoPlayer* /*player*/) {
    isPlaying = true;
    Debug("[LoginVideoBackground] 视频开始播放");
    OnVideoStarted.Raise();
    StartFadeIn();
}

// A looping video raises OnVideoFinished at the end of each pass and still counts as playing.
void LoginVideoBackground::OnLoopPointReached(Host::VideoPlayer* /*player*/) {
    Debug("[LoginVideoBackground] 视频播放结束");
    OnVideoFinished.Raise();
    if (!loop) isPlaying = false;
}

void LoginVideoBackground::OnError(Host::VideoPlayer* /*player*/, const std::string& message) {
    Qor::D::Error("[LoginVideoBackground] 视频播放错误: " + message);
    OnVideoError.Raise(message);
    // Without a picture useFallback stays false, so a later Play may try the video again.
    if (enableFallback && fallbackImage) UseFallbackImage();
}

void LoginVideoBackground::UseFallbackImage() {
    // Set before the checks, so the video stays off even when no picture can be shown.
    useFallback = true;
    if (!fallbackImage || !Host::IsAlive(displayImage)) return;
    displayImage->SetTexture(fallbackImage->texture());
    Debug("[LoginVideoBackground] 使用降级静态图片");
    StartFadeIn();
}

void LoginVideoBackground::StartFadeIn() {
    if (enableFadeIn && Host::IsAlive(canvasGroup)) StartCoroutine(FadeIn());
}

// Rises from the present alpha, not from 0: starting at 0.4, half the duration gives 0.4 + 0.6 *
// 0.5 = 0.7. A duration of 0 skips the loop and goes straight to 1.
Host::Routine LoginVideoBackground::FadeIn() {
    const float from = canvasGroup->alpha();
    float elapsed = 0.0f;
    while (elapsed < fadeInDuration) {
        elapsed += Host::Time::DeltaTime();
        // The image may be destroyed between frames, so the group is tested after each wait before
        // it is written.
        if (!Host::IsAlive(canvasGroup)) co_return;
        const float k = fadeInDuration > 0 ? std::clamp(elapsed / fadeInDuration, 0.0f, 1.0f) : 1.0f;
        canvasGroup->SetAlpha(from + (1.0f - from) * k);
        co_yield nullptr;
    }
    if (Host::IsAlive(canvasGroup)) canvasGroup->SetAlpha(1.0f);
}

void LoginVideoBackground::Play() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginVideoBackground_Play);
    if (useFallback || !Host::IsAlive(videoPlayer)) return;
    // Before the video is ready this starts loading, and OnPrepared then plays it, even with
    // autoPlay off.
    if (isVideoReady)
        videoPlayer->Play();
    else
        PrepareAndPlay();
}

void LoginVideoBackground::Pause() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginVideoBackground_Pause);
    if (!Host::IsAlive(videoPlayer) || !videoPlayer->isPlaying()) return;
    videoPlayer->Pause();
    isPlaying = false;
}

// isVideoReady is kept, so a later Play goes straight to the player and not through
// PrepareAndPlay.
void LoginVideoBackground::Stop() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginVideoBackground_Stop);
    if (Host::IsAlive(videoPlayer)) videoPlayer->Stop();
    isPlaying = false;
}

// Values outside 0 to 1 are held to the nearest end: 1.7 becomes 1. Without an audio source the
// call does nothing.
void LoginVideoBackground::SetVolume(float volume) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginVideoBackground_SetVolume, volume);
    if (Host::IsAlive(audioSource)) audioSource->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

void LoginVideoBackground::SetMute(bool value) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginVideoBackground_SetMute, value);
    mute = value;
    if (Host::IsAlive(audioSource)) audioSource->SetMute(value);
}

// Handlers go first, so that stopping the player cannot call back into this object, and the
// texture goes last, once nothing draws into it.
void LoginVideoBackground::OnDestroy() {
    if (Host::VideoPlayer* player = videoPlayer.Get(); Host::IsAlive(player)) {
        if (subscribed_) {
            player->prepareCompleted.RemoveAll(this);
            player->started.RemoveAll(this);
            player->loopPointReached.RemoveAll(this);
            player->errorReceived.RemoveAll(this);
        }
        player->Stop();
    }
    if (renderTexture) {
        renderTexture->Release();
        renderTexture.reset();
    }
}
