/*
 * Drives the bubble with two coroutines, one that types a line and one that toggles visibility,
 * each tracked by a handle that also answers IsTyping or IsBlinking. Starting either kind stops
 * its predecessor first, and the handle is cleared when its coroutine is stopped or finishes.
 * SetText changes the words and can hide the bubble but does not show it; showing goes through
 * SetVisible, the blink or StopBlink.
 */
#include "game/Script/Game/Marker/BubbleTip.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Marker/MarkerPatchNumbers.h"
#include "host/base/Utf8.h"
#include "host/render/Camera.h"
#include "host/routine/Waits.h"
#include "host/tween/Tweens.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration BubbleTip::reflection_ = Host::RegisterType<BubbleTip>("BubbleTip")
                                                          .Base<Host::Behaviour>()
                                                          .Field("bubbleRoot", &BubbleTip::bubbleRoot)
                                                          .Field("bubbleTip", &BubbleTip::bubbleTip)
                                                          .Field("bubbleText", &BubbleTip::bubbleText)
                                                          .Field("blinkDuration", &BubbleTip::blinkDuration)
                                                          .Field("blinkWhenEmpty", &BubbleTip::blinkWhenEmpty)
                                                          .Field("typewriterInterval", &BubbleTip::typewriterInterval)
                                                          .Field("fadeInDuration", &BubbleTip::fadeInDuration)
                                                          .Method("StopBlink", &BubbleTip::StopBlink);

void BubbleTip::Start() {
    StartBlink();
    SetText(bubbleTip);
}

void BubbleTip::Update() {
    // Copying the camera's forward, rather than aiming at its position, keeps the text parallel to
    // the screen wherever the unit stands.
    if (Host::Camera* camera = Host::Camera::main()) transform()->SetForward(camera->transform()->forward());
}

void BubbleTip::SetText(const std::string& text, bool useTypewriter, bool useFadeEffect) {
    BRASK_PATCH_HOOK_VOID(PatchNo::BubbleTip_SetText, text, useTypewriter, useFadeEffect);
    // An old typing coroutine would overwrite the new text at its next step. It is stopped before
    // it reaches TypingDone, so onTypewriterComplete is not raised for it.
    if (typewriterCoroutine_) {
        StopCoroutine(typewriterCoroutine_);
        typewriterCoroutine_ = {};
    }
    if (Host::Text* label = bubbleText.Get()) {
        if (useTypewriter && useFadeEffect)
            typewriterCoroutine_ = StartCoroutine(TypewriterWithFade(text));
        else if (useTypewriter)
            typewriterCoroutine_ = StartCoroutine(TypewriterEffect(text));
        else
            label->SetText(text);
    }
    if (text.empty() && !blinkWhenEmpty) {
        // StopBlink has to come first: it ends by showing the bubble, which would undo the hiding.
        StopBlink();
        SetVisible(false);
    }
}

// The text is taken by value, since the coroutine runs on after the string SetText refers to may
// be gone.
Host::Routine BubbleTip::TypewriterEffect(std::string text) {
    if (Host::Text* label = bubbleText.Get()) label->SetText("");
    std::string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        // Decode moves pos past one whole code point, so a letter of several UTF-8 bytes appears
        // in one step.
        Host::Utf8::Append(shown, Host::Utf8::Decode(text, pos));
        if (Host::Text* label = bubbleText.Get()) label->SetText(shown);
        co_yield Host::WaitForSeconds(typewriterInterval);
    }
    TypingDone();
}

Host::Routine BubbleTip::TypewriterWithFade(std::string text) {
    Host::Text* label = bubbleText.Get();
    const Host::Color original = label ? label->color() : Host::Color::white();
    if (label) label->SetText("");
    std::string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        Host::Utf8::Append(shown, Host::Utf8::Decode(text, pos));
        if ((label = bubbleText.Get())) {
            label->SetText(shown);
            Host::Color clear = original;
            clear.a = 0;
            label->SetColor(clear);
            // The fade runs on beyond this step (0.15 s against 0.05 s by default), so it holds a
            // Ref and checks it in case the label is destroyed meanwhile.
            const Host::Ref<Host::Text> target(label);
            Host::Tweens::To([target] { return target ? target->color().a : 1.0f; },
                             [target](float a) {
                                 if (!target) return;
                                 Host::Color c = target->color();
                                 c.a = a;
                                 target->SetColor(c);
                             },
                             1.0f, fadeInDuration)
                ->SetEase(Host::Ease::OutQuad);
        }
        co_yield Host::WaitForSeconds(typewriterInterval);
    }
    if (Host::Text* end = bubbleText.Get()) end->SetColor(original);
    TypingDone();
}

void BubbleTip::TypingDone() {
    // Cleared before the event so that a listener can call SetText at once: otherwise SetText
    // would try to stop the coroutine that is raising the event, and a later clear would wipe the
    // new line's handle.
    typewriterCoroutine_ = {};
    if (!onTypewriterComplete.Empty()) onTypewriterComplete.Raise();
}

void BubbleTip::SetVisible(bool visible) {
    BRASK_PATCH_HOOK_VOID(PatchNo::BubbleTip_SetVisible, visible);
    if (Host::GameObject* root = bubbleRoot.Get()) root->SetActive(visible);
}

void BubbleTip::StartBlink(std::optional<float> duration) {
    BRASK_PATCH_HOOK_VOID(PatchNo::BubbleTip_StartBlink);
    if (blinkCoroutine_) {
        StopCoroutine(blinkCoroutine_);
        blinkCoroutine_ = {};
    }
    const float d = duration.value_or(blinkDuration);
    if (!blinkWhenEmpty) {
        SetVisible(false);
        return;
    }
    blinkCoroutine_ = StartCoroutine(Blink(d));
}

Host::Routine BubbleTip::Blink(float duration) {
    bool visible = true;
    for (;;) {
        // The first toggle hides. With 0.5 s the bubble is off for 0.5 s, then on for 0.5 s, until
        // the coroutine is stopped.
        visible = !visible;
        SetVisible(visible);
        co_yield Host::WaitForSeconds(duration);
    }
}

void BubbleTip::StopBlink() {
    BRASK_PATCH_HOOK_VOID(PatchNo::BubbleTip_StopBlink);
    if (!blinkCoroutine_) return;
    StopCoroutine(blinkCoroutine_);
    blinkCoroutine_ = {};
    // The blink may have been stopped in its hidden half.
    SetVisible(true);
}
