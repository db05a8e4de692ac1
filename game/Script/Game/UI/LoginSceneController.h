// LoginSceneController: the title scene. It reports the entry to analytics (and the registration
// once per save file), plays an intro of random length (mask fade, title fade and pulse, blinking
// text, an optional background video and a shimmering glow), preloads the game scene's assets
// during it and then loads the game scene, waiting at most 30 s of real time for the preload.
// A tap or Space skips the rest of the intro. Main thread.
#pragma once

#include <functional>
#include <string>

#include "game/Script/Game/Video/LoginVideoBackground.h"
#include "host/base/Vector3.h"
#include "host/effects/ImageEnhancement.h"
#include "host/effects/PostProcessVolume.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/tween/Ease.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"

class LoginSceneController : public Host::Behaviour {
public:
    // Scene objects (the mask and text groups are required, the rest optional).
    Host::Ref<Host::CanvasGroup> blackMaskCanvasGroup;
    Host::Ref<Host::CanvasGroup> textCanvasGroup;
    Host::Ref<Host::CanvasGroup> titleCanvasGroup;
    Host::Ref<Host::RectTransform> titleRectTransform;
    Host::Ref<LoginVideoBackground> videoBackground;
    bool waitForVideo = true;
    float videoLoadTimeout = 5.0f;

    // Durations in seconds of scaled game time.
    float titleFadeInDuration = 1.2f;
    Host::Vector3 titleStartScale{0.8f, 0.8f, 0.8f};
    Host::Vector3 titleTargetScale{1.0f, 1.0f, 1.0f};
    float titleScaleDuration = 1.2f;
    float titleBPM = 130.0f;
    float titlePulseScale = 0.05f;
    Host::Ease titlePulseEase = Host::Ease::InOutQuad;
    float blackMaskFadeDuration = 1.5f;
    float delayAfterBlackMask = 0.5f;
    float textFadeOutDuration = 1.0f;
    float textBlinkDuration = 0.8f;
    float textBlinkMinAlpha = 0.3f;
    float textBlinkMaxAlpha = 1.0f;
    float minTotalDuration = 6.0f;
    float maxTotalDuration = 10.0f;
    // Drawn on the first frame from [minTotalDuration, maxTotalDuration].
    float totalDuration = 0.0f;

    std::string targetSceneName = "GameScene";
    // Waited twice: at the end of the intro and again before the load.
    float delayBeforeSceneLoad = 0.2f;
    bool enablePreload = true;
    float preloadStartDelay = 1.0f;
    bool showPreloadProgress = false;
    bool waitForPreloadComplete = true;
    bool jumpImmediatelyAfterPreload = false;

    // On: the tweened intro; off: the stepped one (same steps and timings).
    bool useTween = true;
    Host::Ease fadeEaseType = Host::Ease::InOutQuad;
    Host::Ease blinkEaseType = Host::Ease::InOutSine;

    Host::Ref<Host::PostProcessVolume> postProcessVolume;
    bool enableBloomShimmer = true;
    bool enableFlaresShimmer = true;
    float shimmerBPM = 60.0f;
    float bloomBaseIntensity = 0.2f;
    float bloomShimmerAmplitude = 0.2f;
    float flaresBaseIntensity = 0.1f;
    float flaresShimmerAmplitude = 0.15f;
    float noiseSpeed = 0.5f;
    // Share of noise against the beat wave: 0 pure beat, 1 pure noise.
    float noiseIntensity = 0.3f;

    bool autoStart = true;
    bool skippable = true;

    // Starts the intro (on the first frame when autoStart is on); a second start while it runs is refused.
    void StartLoginSequence();
    // Ends a running intro early and switches to the target scene.
    void SkipAnimation();
    // Stops the intro without switching.
    void StopAnimation();
    // The preload manager's notifications (progress 0-1; outcome and message).
    void OnPreloadProgress(float progress);
    void OnPreloadComplete(bool success, const std::string& message);

    bool IsPlaying() const { return isPlaying; }
    bool PreloadStarted() const { return preloadStarted; }
    bool PreloadCompleted() const { return preloadCompleted; }
    const std::string& PreloadStatus() const { return preloadStatus; }
    float ElapsedTime() const { return elapsedTime; }
    // The effect found in the volume; null without one.
    Host::ImageEnhancement* Effect() const { return beautify; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Trace(const std::string& event, const std::string& source);
    Host::Routine RegisterRoutine();
    void SetupUI();
    void SetupPostProcessing();

    Host::Routine VideoWaitSequence();
    Host::Routine TweenSequence();
    Host::Routine SteppedSequence();
    Host::Routine PreloadRoutine();
    Host::Routine LoadTargetScene();
    Host::Routine ShimmerRoutine();
    void StartShimmer();
    void StopShimmer();
    void StartTitlePulseTween();
    void StopTextBlink();
    void StopTitlePulse();
    void KillUiTweens();
    void SkipToSceneSwitch();

    // Stepped building blocks: each advances once a frame and ends at once on a skip.
    Host::Routine Fade(Host::CanvasGroup* group, float from, float to, float duration);
    Host::Routine Scale(Host::RectTransform* rect, Host::Vector3 from, Host::Vector3 to, float duration);
    Host::Routine Blink(Host::CanvasGroup* group, float minAlpha, float maxAlpha, float blinkDuration, float blinkTime);
    Host::Routine TitlePulse();
    Host::Routine FloatTween(std::function<float()> getter, std::function<void(float)> setter, float target,
                             float duration);

    Host::RoutineHandle mainSequenceCoroutine;
    Host::RoutineHandle shimmerCoroutine;
    Host::RoutineHandle titlePulseCoroutine;
    bool isPlaying = false;
    bool skipRequested = false;
    float elapsedTime = 0.0f;
    bool preloadStarted = false;
    bool preloadCompleted = false;
    std::string preloadStatus;
    Host::ImageEnhancement* beautify = nullptr;     // owned by the volume's profile
    std::shared_ptr<Host::VolumeProfile> profile_;  // keeps the effect alive while it is driven
    float noiseOffset1 = 0.0f;
    float noiseOffset2 = 0.0f;
    HOST_REFLECTED;
};
