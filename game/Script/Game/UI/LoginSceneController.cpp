/*
 * Plays a timed intro over the login screen and then loads the target scene. Start draws a random
 * total length and puts the layers in their opening state, and StartLoginSequence runs the intro
 * either on the tween library or frame by frame in coroutines, after a video wait if one is set. A
 * scene preload and a post-processing shimmer run beside it. Each way out, whether a normal end, a
 * skip or a finished preload, goes through LoadTargetScene. The parts share isPlaying, which
 * guards against a second start or skip, skipRequested, which the frame-by-frame routines poll,
 * and elapsedTime, from which the remaining length is worked out.
 */
#include "game/Script/Game/UI/LoginSceneController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/ScenePreloadManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "host/base/Format.h"
#include "host/effects/PerlinNoise.h"
#include "host/effects/Random.h"
#include "host/input/Input.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/scene/SceneManager.h"
#include "host/tween/Tweens.h"
#include "integration/Script/SDK/SDKHandler.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Game::Manager::ScenePreloadManager;

// The strings are the names the fields are registered under, separate from the C++ names, so
// renaming a member alone does not change them. totalDuration is registered too, but Start
// overwrites it with a fresh draw.
const Host::TypeRegistration LoginSceneController::reflection_ =
    Host::RegisterType<LoginSceneController>("LoginSceneController")
        .Base<Host::Behaviour>()
        .Field("blackMaskCanvasGroup", &LoginSceneController::blackMaskCanvasGroup)
        .Field("textCanvasGroup", &LoginSceneController::textCanvasGroup)
        .Field("titleCanvasGroup", &LoginSceneController::titleCanvasGroup)
        .Field("titleRectTransform", &LoginSceneController::titleRectTransform)
        .Field("videoBackground", &LoginSceneController::videoBackground)
        .Field("waitForVideo", &LoginSceneController::waitForVideo)
        .Field("videoLoadTimeout", &LoginSceneController::videoLoadTimeout)
        .Field("titleFadeInDuration", &LoginSceneController::titleFadeInDuration)
        .Field("titleStartScale", &LoginSceneController::titleStartScale)
        .Field("titleTargetScale", &LoginSceneController::titleTargetScale)
        .Field("titleScaleDuration", &LoginSceneController::titleScaleDuration)
        .Field("titleBPM", &LoginSceneController::titleBPM)
        .Field("titlePulseScale", &LoginSceneController::titlePulseScale)
        .Field("titlePulseEase", &LoginSceneController::titlePulseEase)
        .Field("blackMaskFadeDuration", &LoginSceneController::blackMaskFadeDuration)
        .Field("delayAfterBlackMask", &LoginSceneController::delayAfterBlackMask)
        .Field("textFadeOutDuration", &LoginSceneController::textFadeOutDuration)
        .Field("textBlinkDuration", &LoginSceneController::textBlinkDuration)
        .Field("textBlinkMinAlpha", &LoginSceneController::textBlinkMinAlpha)
        .Field("textBlinkMaxAlpha", &LoginSceneController::textBlinkMaxAlpha)
        .Field("minTotalDuration", &LoginSceneController::minTotalDuration)
        .Field("maxTotalDuration", &LoginSceneController::maxTotalDuration)
        .Field("totalDuration", &LoginSceneController::totalDuration)
        .Field("targetSceneName", &LoginSceneController::targetSceneName)
        .Field("delayBeforeSceneLoad", &LoginSceneController::delayBeforeSceneLoad)
        .Field("enablePreload", &LoginSceneController::enablePreload)
        .Field("preloadStartDelay", &LoginSceneController::preloadStartDelay)
        .Field("showPreloadProgress", &LoginSceneController::showPreloadProgress)
        .Field("waitForPreloadComplete", &LoginSceneController::waitForPreloadComplete)
        .Field("jumpImmediatelyAfterPreload", &LoginSceneController::jumpImmediatelyAfterPreload)
        .Field("useTween", &LoginSceneController::useTween)
        .Field("fadeEaseType", &LoginSceneController::fadeEaseType)
        .Field("blinkEaseType", &LoginSceneController::blinkEaseType)
        .Field("postProcessVolume", &LoginSceneController::postProcessVolume)
        .Field("enableBloomShimmer", &LoginSceneController::enableBloomShimmer)
        .Field("enableFlaresShimmer", &LoginSceneController::enableFlaresShimmer)
        .Field("shimmerBPM", &LoginSceneController::shimmerBPM)
        .Field("bloomBaseIntensity", &LoginSceneController::bloomBaseIntensity)
        .Field("bloomShimmerAmplitude", &LoginSceneController::bloomShimmerAmplitude)
        .Field("flaresBaseIntensity", &LoginSceneController::flaresBaseIntensity)
        .Field("flaresShimmerAmplitude", &LoginSceneController::flaresShimmerAmplitude)
        .Field("noiseSpeed", &LoginSceneController::noiseSpeed)
        .Field("noiseIntensity", &LoginSceneController::noiseIntensity)
        .Field("autoStart", &LoginSceneController::autoStart)
        .Field("skippable", &LoginSceneController::skippable);

namespace {
// Seconds that RegisterRoutine waits before it looks at the save.
constexpr float kRegisterDelay = 0.02f;
constexpr float kPreloadWaitLimit = 30.0f;  // seconds of real time
// Seconds between two looks at preloadCompleted in LoadTargetScene; with the limit above that
// makes roughly 300 looks at most.
constexpr float kPreloadPoll = 0.1f;

// Keeps progress from passing the end when the last frame overshoots: 0.52 s elapsed of a 0.5 s
// fade gives 1.04, which becomes 1.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A tween of a group's alpha; the group is its target, so that killing the group's tweens ends it.
std::shared_ptr<Host::ValueTween<float>> AlphaTo(Host::CanvasGroup* group, float end, float duration) {
    // Both lambdas hold a Ref and test it on each call, because the tween may still run when the
    // group is gone. The getter then gives 0 and the setter does nothing.
    Host::Ref<Host::CanvasGroup> ref(group);
    auto tween = Host::Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; },
                                  [ref](float a) {
                                      if (Host::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
                                  },
                                  end, duration);
    tween->SetTarget(group);
    return tween;
}

// Accepts null, so callers can pass the Get() of an unset reference directly.
void KillTweensOf(const Host::Object* target) {
    if (target) Host::Tweens::Kill(target);
}
}  // namespace

// Reports an event together with the player's base info; without a statistics object the event is
// dropped.
void LoginSceneController::Trace(const std::string& event, const std::string& source) {
    if (Qor::SDKStatistics* statistics = Qor::SDKHandler::Statistics())
        statistics->TraceUserEvent(event, source, PlayerManager::GetBaseInfo());
}

// The order matters: the length must be drawn before a sequence works out its remaining time, and
// SetupUI must run before StartShimmer, which does nothing unless beautify has been found.
void LoginSceneController::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_Start);
    Trace("LoginEnterGame", "EnterGame");
    if (minTotalDuration > maxTotalDuration) {
        Qor::D::Warning("[LoginSceneController] 最小时长({0})大于最大时长({1})，交换值", minTotalDuration,
                        maxTotalDuration);
        // Puts the bounds in order for the draw below: 8 and 5 become 5 and 8.
        std::swap(minTotalDuration, maxTotalDuration);
    }
    totalDuration = Host::Random::Range(minTotalDuration, maxTotalDuration);
    Qor::D::Log("[LoginSceneController] 随机生成的总演出时长: {0:F2} 秒 (范围: {1} - {2})", totalDuration,
                minTotalDuration, maxTotalDuration);
    SetupUI();
    // The offsets come from separate ranges, 0 to 100 and 100 to 200, so bloom and flares read
    // different stretches of the noise and each run of the screen looks different.
    noiseOffset1 = Host::Random::Range(0.0f, 100.0f);
    noiseOffset2 = Host::Random::Range(100.0f, 200.0f);
    StartShimmer();
    // With autoStart off the screen stays in its opening state, shimmering behind the mask, until
    // StartLoginSequence is called.
    if (autoStart) StartLoginSequence();
    StartCoroutine(RegisterRoutine());
}

// Sends the registration events once per save. It runs as its own coroutine, so neither autoStart
// nor a skip affects it.
Host::Routine LoginSceneController::RegisterRoutine() {
    co_yield Host::WaitForSeconds(kRegisterDelay);
    Brask::ESDataSave& save = Brask::ESDataSave::Inst();
    // A save without the key yields the default false and so counts as not yet registered.
    if (save.Load<bool>("Register", false)) co_return;
    // Marked first, so that a failure while sending never sends the registration twice.
    save.Save<bool>("Register", true);
    Trace("register", "Register");
    if (Qor::SDKStatistics* statistics = Qor::SDKHandler::Statistics()) statistics->TraceDNU();
}

// Sets the opening picture: mask opaque, text and title transparent, title at its start scale.
// Mask and text are required; if either is missing the method returns before SetupPostProcessing,
// so the shimmer does not start either. The title is optional.
void LoginSceneController::SetupUI() {
    Host::CanvasGroup* mask = blackMaskCanvasGroup.Get();
    Host::CanvasGroup* text = textCanvasGroup.Get();
    if (!mask) {
        Qor::D::Error("[LoginSceneController] 黑屏遮罩 CanvasGroup 未设置！");
        return;
    }
    if (!text) {
        Qor::D::Error("[LoginSceneController] 文字层 CanvasGroup 未设置！");
        return;
    }
    mask->SetAlpha(1.0f);
    text->SetAlpha(0.0f);
    if (Host::CanvasGroup* title = titleCanvasGroup.Get()) {
        title->SetAlpha(0.0f);
        if (Host::RectTransform* rect = titleRectTransform.Get()) rect->SetLocalScale(titleStartScale);
        title->SetInteractable(false);
        title->SetBlocksRaycasts(false);
    }
    mask->SetInteractable(false);
    // The fades change only alpha, so the mask goes on catching pointer events after it has become
    // invisible. Skipping still works because Update reads Host::Input directly.
    mask->SetBlocksRaycasts(true);
    text->SetInteractable(false);
    text->SetBlocksRaycasts(false);
    SetupPostProcessing();
}

// Finds the image effect that the shimmer drives. beautify points to a component of the profile,
// so profile_ is kept for as long as beautify is in use; when the effect is missing, the profile
// is let go again.
void LoginSceneController::SetupPostProcessing() {
    Host::PostProcessVolume* volume = postProcessVolume.Get();
    if (!volume) {
        Qor::D::Warning("[LoginSceneController] 后处理Volume未设置");
        return;
    }
    profile_ = volume->profile();
    Host::ImageEnhancement* effect = profile_ ? profile_->Find<Host::ImageEnhancement>() : nullptr;
    if (!effect) {
        Qor::D::Warning("[LoginSceneController] Volume Profile中未找到Beautify组件");
        profile_.reset();
        return;
    }
    Qor::D::Log("[LoginSceneController] Beautify组件初始化成功");
    beautify = effect;
    // Only effects whose shimmer is enabled are overridden; the others keep the value from the
    // profile.
    if (enableBloomShimmer) beautify->bloomIntensity.Override(bloomBaseIntensity);
    if (enableFlaresShimmer) beautify->anamorphicFlaresIntensity.Override(flaresBaseIntensity);
}

// Starts the intro from the top. A call during a running intro is ignored with a warning; after
// StopAnimation it may be called again, and the flags and the clock are reset for that.
void LoginSceneController::StartLoginSequence() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_StartLoginSequence);
    if (isPlaying) {
        Qor::D::Warning("[LoginSceneController] 动画已在播放中");
        return;
    }
    isPlaying = true;
    skipRequested = false;
    elapsedTime = 0.0f;
    // Not repeated on a restart once the preload has begun, since preloadStarted is not reset.
    if (enablePreload && !preloadStarted) StartCoroutine(PreloadRoutine());
    if (videoBackground && waitForVideo)
        mainSequenceCoroutine = StartCoroutine(VideoWaitSequence());
    else
        mainSequenceCoroutine = StartCoroutine(useTween ? TweenSequence() : SteppedSequence());
}

// Handles the skip input and advances the intro clock. The clock also runs during the video wait,
// so time spent there comes out of the intro and does not lengthen it.
void LoginSceneController::Update() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_Update);
    if (!isPlaying) return;
    if (skippable && (Host::Input::GetMouseButtonDown(0) || Host::Input::GetKeyDown(Host::KeyCode::Space)))
        SkipAnimation();
    // Tested again because SkipAnimation above starts LoadTargetScene, which clears the flag.
    if (isPlaying) elapsedTime += Host::Time::DeltaTime();
}

// Holds the intro back until the video is ready, but for no longer than videoLoadTimeout; after a
// timeout, or if the video object goes away, the intro plays anyway.
Host::Routine LoginSceneController::VideoWaitSequence() {
    Host::Ref<LoginVideoBackground> video = videoBackground;
    // A video that is already playing or ready is not started a second time.
    if (video && !video->IsPlaying() && !video->IsReady()) video->Play();
    float waited = 0.0f;
    // The reference is tested on each pass because the object can be destroyed between frames.
    while (video && !video->IsReady() && waited < videoLoadTimeout) {
        co_yield nullptr;
        waited += Host::Time::DeltaTime();
    }
    if (!video || !video->IsReady()) Qor::D::Warning("[LoginSceneController] 视频加载超时，继续播放动画");
    // Started on its own: a skip stops this wait, not the sequence.
    Host::RoutineHandle sequence = StartCoroutine(useTween ? TweenSequence() : SteppedSequence());
    co_yield sequence;
}

// Builds the whole intro as one tween sequence without yielding, then only waits out the time left
// while the tweens run by themselves. The wait therefore does not depend on how long the single
// steps take.
Host::Routine LoginSceneController::TweenSequence() {
    Host::CanvasGroup* mask = blackMaskCanvasGroup.Get();
    Host::CanvasGroup* text = textCanvasGroup.Get();
    if (mask && text) {
        std::shared_ptr<Host::Sequence> sequence = Host::Tweens::NewSequence();
        // The mask names the sequence, so that killing the mask's tweens ends the whole intro.
        sequence->SetTarget(mask);
        // Steps added with Append follow one another; Join runs a tween beside the one appended
        // before it, so the title fades and grows together.
        auto maskFade = AlphaTo(mask, 0.0f, blackMaskFadeDuration);
        maskFade->SetEase(fadeEaseType);
        sequence->Append(maskFade);
        sequence->AppendInterval(delayAfterBlackMask);
        Host::CanvasGroup* title = titleCanvasGroup.Get();
        Host::RectTransform* rect = titleRectTransform.Get();
        if (title && rect) {
            auto titleFade = AlphaTo(title, 1.0f, titleFadeInDuration);
            titleFade->SetEase(fadeEaseType);
            auto titleScale = Host::Tweens::LocalScaleTo(*rect, titleTargetScale, titleScaleDuration);
            titleScale->SetEase(fadeEaseType);
            sequence->Append(titleFade);
            sequence->Join(titleScale);
            // The pulse starts from a callback because it loops without end; as a step of the
            // sequence it would keep the text from ever following.
            sequence->AppendCallback([this] { StartTitlePulseTween(); });
        }
        auto textIn = AlphaTo(text, 1.0f, textFadeOutDuration);
        textIn->SetEase(fadeEaseType);
        sequence->Append(textIn);
        // Brings the text down to the blink's lower alpha first, so that the looping tween below
        // starts from there and swings between the minimum and the maximum.
        auto textDown = AlphaTo(text, textBlinkMinAlpha, textFadeOutDuration);
        textDown->SetEase(fadeEaseType);
        sequence->Append(textDown);
        // The callback fires long after this block has run, so it holds a Ref and checks that the
        // text still exists.
        Host::Ref<Host::CanvasGroup> textRef(text);
        sequence->AppendCallback([this, textRef] {
            if (!textRef) return;
            // Each leg takes half a blink: a textBlinkDuration of 1.2 gives 0.6 s up and 0.6 s
            // down. The tween's target is the text group, which is how StopTextBlink finds it.
            auto blink = AlphaTo(textRef.Get(), textBlinkMaxAlpha, textBlinkDuration * 0.5f);
            blink->SetEase(blinkEaseType);
            blink->SetLoops(-1, Host::LoopType::Yoyo);
        });
    }
    // Subtracts what the video wait has used: with 10 s drawn and 3 s spent waiting, 7 s remain. A
    // result of zero or less means no wait.
    const float remaining = totalDuration - elapsedTime;
    if (remaining > 0.0f && !skipRequested) co_yield Host::WaitForSeconds(remaining);
    // The blink and the pulse loop forever, so they have to be ended explicitly here.
    StopTextBlink();
    StopTitlePulse();
    StopShimmer();
    co_yield Host::WaitForSeconds(delayBeforeSceneLoad);
    StartCoroutine(LoadTargetScene());
}

// Swings the title between its target scale and a slightly larger one, one full swing per beat. At
// a titleBPM of 60 a beat lasts 1 s, so each leg takes 0.5 s; a titlePulseScale of 0.05 makes the
// peak 1.05 times the target.
void LoginSceneController::StartTitlePulseTween() {
    Host::RectTransform* rect = titleRectTransform.Get();
    if (!rect) return;
    auto pulse =
        Host::Tweens::LocalScaleTo(*rect, titleTargetScale * (1.0f + titlePulseScale), (60.0f / titleBPM) * 0.5f);
    pulse->SetEase(titlePulseEase);
    pulse->SetLoops(-1, Host::LoopType::Yoyo);
}

// The same intro without the tween library. Each awaited Fade returns early on a skip, so the flag
// is tested right after it; going on would start LoadTargetScene a second time beside the one the
// skip started.
Host::Routine LoginSceneController::SteppedSequence() {
    Host::Ref<Host::CanvasGroup> mask = blackMaskCanvasGroup;
    Host::Ref<Host::CanvasGroup> text = textCanvasGroup;
    if (mask && text) {
        co_yield Fade(mask.Get(), 1.0f, 0.0f, blackMaskFadeDuration);
        if (skipRequested) co_return;
        co_yield Host::WaitForSeconds(delayAfterBlackMask);
        if (titleCanvasGroup && titleRectTransform) {
            // These two are started but not awaited, so they run side by side. The text follows
            // after titleFadeInDuration, whatever titleScaleDuration is.
            StartCoroutine(Fade(titleCanvasGroup.Get(), 0.0f, 1.0f, titleFadeInDuration));
            StartCoroutine(Scale(titleRectTransform.Get(), titleStartScale, titleTargetScale, titleScaleDuration));
            co_yield Host::WaitForSeconds(titleFadeInDuration);
            titlePulseCoroutine = StartCoroutine(TitlePulse());
        }
        co_yield Fade(text.Get(), 0.0f, 1.0f, textFadeOutDuration);
        if (skipRequested) co_return;
        co_yield Fade(text.Get(), 1.0f, textBlinkMinAlpha, textFadeOutDuration);
        if (skipRequested) co_return;
        // Read after the fades, unlike in TweenSequence, so it is the time left for blinking
        // alone: 10 s drawn and 4 s used leave 6 s.
        const float remaining = totalDuration - elapsedTime;
        if (remaining > 0.0f)
            co_yield Blink(text.Get(), textBlinkMinAlpha, textBlinkMaxAlpha, textBlinkDuration, remaining);
    } else {
        // Without the two groups there is nothing to show: the intro still lasts its drawn length.
        const float remaining = totalDuration - elapsedTime;
        if (remaining > 0.0f && !skipRequested) co_yield Host::WaitForSeconds(remaining);
    }
    co_yield Host::WaitForSeconds(delayBeforeSceneLoad);
    StartCoroutine(LoadTargetScene());
}

// Moves alpha linearly: from 1 to 0.2 over 0.5 s, the value after 0.25 s is 1 + 0.5 * (-0.8) =
// 0.6. A duration of zero or less sets the end value at once, without yielding a frame. A skip
// leaves alpha where it is.
Host::Routine LoginSceneController::Fade(Host::CanvasGroup* group, float from, float to, float duration) {
    Host::Ref<Host::CanvasGroup> ref(group);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (skipRequested) co_return;
        elapsed += Host::Time::DeltaTime();
        if (Host::CanvasGroup* g = ref.Get()) g->SetAlpha(from + Clamp01(elapsed / duration) * (to - from));
        co_yield nullptr;
    }
    if (skipRequested) co_return;
    if (Host::CanvasGroup* g = ref.Get()) g->SetAlpha(to);
}

// The counterpart of Fade for a scale vector, with the same handling of a skip, of a zero duration
// and of a target that disappears midway.
Host::Routine LoginSceneController::Scale(Host::RectTransform* rect, Host::Vector3 from, Host::Vector3 to,
                                          float duration) {
    Host::Ref<Host::RectTransform> ref(rect);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (skipRequested) co_return;
        elapsed += Host::Time::DeltaTime();
        if (Host::RectTransform* r = ref.Get()) r->SetLocalScale(from + (to - from) * Clamp01(elapsed / duration));
        co_yield nullptr;
    }
    if (skipRequested) co_return;
    if (Host::RectTransform* r = ref.Get()) r->SetLocalScale(to);
}

// Expects the group to be at minAlpha already, where SteppedSequence's last fade leaves it.
Host::Routine LoginSceneController::Blink(Host::CanvasGroup* group, float minAlpha, float maxAlpha, float blinkDuration,
                                          float blinkTime) {
    const float half = blinkDuration * 0.5f;
    float clock = 0.0f;
    // Time is counted in whole blinks, so the last one is always finished: a blinkTime of 5 with a
    // blinkDuration of 2 starts blinks at 0, 2 and 4 and lasts about 6 s.
    while (clock < blinkTime) {
        co_yield Fade(group, minAlpha, maxAlpha, half);
        if (skipRequested) co_return;
        co_yield Fade(group, maxAlpha, minAlpha, half);
        clock += blinkDuration;
        // A blink of no length would never let a frame pass.
        if (blinkDuration <= 0.0f) co_yield nullptr;
    }
}

// The frame-by-frame form of StartTitlePulseTween. The loop has no length of its own; it ends on a
// skip, when the title goes away or when its coroutine is stopped.
Host::Routine LoginSceneController::TitlePulse() {
    Host::Ref<Host::RectTransform> rect = titleRectTransform;
    if (!rect) co_return;
    const Host::Vector3 base = titleTargetScale;
    const Host::Vector3 peak = base * (1.0f + titlePulseScale);
    // Half a beat in seconds: a titleBPM of 120 gives 60 / 120 * 0.5 = 0.25.
    const float half = (60.0f / titleBPM) * 0.5f;
    while (!skipRequested && rect) {
        co_yield Scale(rect.Get(), base, peak, half);
        co_yield Scale(rect.Get(), peak, base, half);
        // A pulse of no length would never let a frame pass.
        if (!(half > 0.0f)) co_yield nullptr;
    }
}

// Eases a value out along a quarter sine, fast at first and slow at the end: from 0 to 10, half
// the duration already gives sin(pi / 4) * 10, about 7.07. The start value is read once, so
// changes made to it from elsewhere during the run are overwritten.
Host::Routine LoginSceneController::FloatTween(std::function<float()> getter, std::function<void(float)> setter,
                                               float target, float duration) {
    const float start = getter();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (skipRequested) co_return;
        elapsed += Host::Time::DeltaTime();
        setter(start + Clamp01(std::sin(std::numbers::pi_v<float> * 0.5f * elapsed / duration)) * (target - start));
        co_yield nullptr;
    }
    if (skipRequested) co_return;
    // Lands exactly on the target; the last frame usually overshoots the duration, where the sine
    // is already falling again.
    setter(target);
}

void LoginSceneController::StartShimmer() {
    if (beautify) shimmerCoroutine = StartCoroutine(ShimmerRoutine());
}

// Varies both intensities around their base values by blending a sine at shimmerBPM with smooth
// noise. noiseIntensity is the blend weight: 0 gives the pure sine, 1 the pure noise.
Host::Routine LoginSceneController::ShimmerRoutine() {
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    float t = 0.0f;
    while (!skipRequested && beautify) {
        const float a = t * shimmerBPM / 60.0f;
        const float wave1 = std::sin(kTwoPi * a);
        // A quarter beat ahead of the first wave, so the flares peak while the bloom passes its
        // middle: at a = 0, wave1 is 0 and wave2 is 1.
        const float wave2 = std::sin(kTwoPi * (a + 0.25f));
        // Stretches the noise from 0..1 to -1..1, so that it swings both ways like the sine.
        const float noiseA = 2.0f * Host::PerlinNoise(t * noiseSpeed + noiseOffset1, 0.0f) - 1.0f;
        const float noiseB = 2.0f * Host::PerlinNoise(noiseOffset2 + t * noiseSpeed * 1.5f, 0.0f) - 1.0f;
        if (enableBloomShimmer) {
            const float mix = std::clamp(noiseA * noiseIntensity + wave1 * (1.0f - noiseIntensity), -1.0f, 1.0f);
            // A faster noise sample for a fine jitter. j * 0.2 - 0.1 lies within -0.1..0.1, so
            // with an amplitude of 0.2 it adds at most 0.1 * 0.2 * 0.3 = 0.006.
            const float j = Host::PerlinNoise(t * noiseSpeed * 3.0f + 50.0f, 0.0f);
            // With a base of 0.5, an amplitude of 0.2 and a mix of 0.7 this gives 0.64 before
            // jitter. The clamp cuts off the crests of a high base: 0.9 + 0.2 is written as 1.
            beautify->bloomIntensity.Override(Clamp01(bloomBaseIntensity + mix * bloomShimmerAmplitude +
                                                      (j * 0.2f - 0.1f) * bloomShimmerAmplitude * 0.3f));
        }
        if (enableFlaresShimmer) {
            const float mix2 = noiseB * noiseIntensity + wave2 * (1.0f - noiseIntensity);
            const float k = Host::PerlinNoise(t * noiseSpeed * 2.5f + 100.0f, 0.0f);
            beautify->anamorphicFlaresIntensity.Override(Clamp01(flaresBaseIntensity + mix2 * flaresShimmerAmplitude +
                                                                 (k * 0.2f - 0.1f) * flaresShimmerAmplitude * 0.3f));
        }
        co_yield nullptr;
        t += Host::Time::DeltaTime();
    }
}

// Stops the routine and writes the base values back, as the effects would otherwise stay at
// whatever point of the wave the last frame reached. Calling it again is harmless because the
// handle is cleared.
void LoginSceneController::StopShimmer() {
    if (shimmerCoroutine) {
        StopCoroutine(shimmerCoroutine);
        shimmerCoroutine = {};
    }
    if (!beautify) return;
    if (enableBloomShimmer) beautify->bloomIntensity.Override(bloomBaseIntensity);
    if (enableFlaresShimmer) beautify->anamorphicFlaresIntensity.Override(flaresBaseIntensity);
}

// Kills by target, so whatever text tween is running ends, not just the blink.
void LoginSceneController::StopTextBlink() {
    if (useTween) KillTweensOf(textCanvasGroup.Get());
}

// The pulse acts on the title's transform; the title's alpha fade has the canvas group as its
// target and is not addressed here.
void LoginSceneController::StopTitlePulse() {
    if (useTween) KillTweensOf(titleRectTransform.Get());
}

// The mask stands for the whole intro sequence. The blink and the pulse are started from callbacks
// as tweens of their own, so the text and the title have to be killed separately.
void LoginSceneController::KillUiTweens() {
    KillTweensOf(blackMaskCanvasGroup.Get());
    KillTweensOf(textCanvasGroup.Get());
    KillTweensOf(titleRectTransform.Get());
    KillTweensOf(titleCanvasGroup.Get());
}

Host::Routine LoginSceneController::PreloadRoutine() {
    co_yield Host::WaitForSeconds(preloadStartDelay);
    // The flag is set only after the delay, so a stop and restart within that delay can leave two
    // of these routines waiting; the second one to wake finds the flag set and leaves. Without a
    // scene name the flag stays false and LoadTargetScene does not wait.
    if (preloadStarted || targetSceneName.empty()) co_return;
    preloadStarted = true;
    preloadStatus = "开始预加载...";
    ScenePreloadManager* manager = ScenePreloadManager::I();
    if (!manager) {
        Qor::D::Warning("[LoginSceneController] ScenePreloadManager未找到，跳过预加载");
        // Counts as completed, so that LoadTargetScene does not sit out its time limit for a
        // preload that never began.
        preloadCompleted = true;
        preloadStatus = "预加载管理器未找到";
        co_return;
    }
    Qor::D::Log("[LoginSceneController] 开始预加载场景: " + targetSceneName);
    // The callbacks are stored in the manager and may be called after this controller is gone, so
    // they hold a Ref instead of this. They are set before the preload starts, so that no early
    // report is lost.
    Host::Ref<LoginSceneController> self(this);
    manager->OnPreloadProgress = [self](float progress) {
        if (LoginSceneController* c = self.Get()) c->OnPreloadProgress(progress);
    };
    manager->OnPreloadComplete = [self](bool success, const std::string& message) {
        if (LoginSceneController* c = self.Get()) c->OnPreloadComplete(success, message);
    };
    manager->PreloadSceneResourcesAsync(targetSceneName, false);
}

// Keeps the status text current on every report; the log line is optional. A progress of 0.45 is
// shown as 45 percent.
void LoginSceneController::OnPreloadProgress(float progress) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_OnPreloadProgress, progress);
    preloadStatus = Host::Format("预加载进度: {0:P0}", progress);
    if (showPreloadProgress) Qor::D::Log("[LoginSceneController] 预加载进度: {0:P0}", progress);
}

void LoginSceneController::OnPreloadComplete(bool success, const std::string& message) {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_OnPreloadComplete, success, message);
    // Set on failure as well: it means the preload is over, and it is what ends the wait in
    // LoadTargetScene.
    preloadCompleted = true;
    preloadStatus = (success ? "预加载成功: " : "预加载失败: ") + message;
    Qor::D::Log("[LoginSceneController] 预加载完成 - 成功: {0}, 消息: {1}", success, message);
    if (ScenePreloadManager* manager = ScenePreloadManager::I()) {
        manager->OnPreloadProgress = nullptr;
        manager->OnPreloadComplete = nullptr;
    }
    // isPlaying is false once LoadTargetScene has begun, so a preload that finishes during its
    // wait does not trigger a second switch.
    if (success && jumpImmediatelyAfterPreload && isPlaying) {
        Qor::D::Log("[LoginSceneController] 预加载完成，立即跳转场景");
        SkipToSceneSwitch();
    }
}

// The last step of the intro: waits for the preload if asked to, clears the tweens and switches
// scenes. Clearing isPlaying first shuts out a skip or an early jump from here on.
Host::Routine LoginSceneController::LoadTargetScene() {
    isPlaying = false;
    if (enablePreload && waitForPreloadComplete && preloadStarted && !preloadCompleted) {
        Qor::D::Log("[LoginSceneController] 等待预加载完成...");
        preloadStatus = "等待预加载完成...";
        // The limit is measured on the real-time clock. When it runs out the switch goes ahead
        // without the finished preload.
        const float since = Host::Time::RealtimeSinceStartup();
        while (!preloadCompleted && Host::Time::RealtimeSinceStartup() - since < kPreloadWaitLimit) {
            // Fetched anew on each pass, since the manager may disappear during the wait.
            ScenePreloadManager* manager = ScenePreloadManager::I();
            if (manager && showPreloadProgress)
                Qor::D::Log("[LoginSceneController] 预加载进度: {0:P0}", manager->CurrentProgress());
            co_yield Host::WaitForSeconds(kPreloadPoll);
        }
        if (preloadCompleted) {
            Qor::D::Log("[LoginSceneController] 预加载完成，开始场景切换");
            preloadStatus = "预加载完成";
        } else {
            Qor::D::Warning("[LoginSceneController] 预加载超时，继续场景切换");
            preloadStatus = "预加载超时";
        }
    }
    if (useTween) {
        KillUiTweens();
        // Takes no target, so it is not limited to this screen's tweens; anything meant to outlive
        // the switch must not be running as a tween at this point.
        Host::Tweens::KillAll();
    }
    if (targetSceneName.empty()) {
        Qor::D::Error("[LoginSceneController] 目标场景名称未设置！");
        // The screen stays as it is, but isPlaying is already false, so StartLoginSequence can be
        // called again.
        co_return;
    }
    co_yield Host::WaitForSeconds(delayBeforeSceneLoad);
    Qor::D::Log("[LoginSceneController] 跳转到场景: " + targetSceneName);
    Host::SceneManager::LoadScene(targetSceneName);
}

// Ends the intro early on the player's input. The flag is set before the main coroutine is stopped
// because the title's Fade, Scale and TitlePulse run as coroutines of their own and end only when
// they see it.
void LoginSceneController::SkipAnimation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_SkipAnimation);
    if (!isPlaying) return;
    skipRequested = true;
    if (mainSequenceCoroutine) StopCoroutine(mainSequenceCoroutine);
    if (useTween) KillUiTweens();
    StopShimmer();
    StartCoroutine(LoadTargetScene());
}

// The skip used when the preload finishes early. It does not test isPlaying itself;
// OnPreloadComplete has done so before calling.
void LoginSceneController::SkipToSceneSwitch() {
    skipRequested = true;
    if (mainSequenceCoroutine) StopCoroutine(mainSequenceCoroutine);
    mainSequenceCoroutine = {};
    if (useTween) KillUiTweens();
    StopShimmer();
    StartCoroutine(LoadTargetScene());
}

// Ends the intro without switching scenes. A preload that is under way is not cancelled, and its
// completion then causes no jump because isPlaying is false.
void LoginSceneController::StopAnimation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_StopAnimation);
    isPlaying = false;
    if (mainSequenceCoroutine) StopCoroutine(mainSequenceCoroutine);
    mainSequenceCoroutine = {};
    if (useTween) KillUiTweens();
    StopTextBlink();
    StopTitlePulse();
    StopShimmer();
}

void LoginSceneController::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::LoginSceneController_OnDestroy);
    if (ScenePreloadManager* manager = ScenePreloadManager::I()) {
        manager->OnPreloadProgress = nullptr;
        manager->OnPreloadComplete = nullptr;
    }
    // Also ends the coroutines StopAnimation keeps no handle for, such as PreloadRoutine and
    // RegisterRoutine.
    StopAllCoroutines();
    StopAnimation();
    if (useTween) KillUiTweens();
    // Cleared last, because StopAnimation still writes the base intensities through this pointer;
    // the profile that holds the effect is released after it.
    beautify = nullptr;
    profile_.reset();
}
