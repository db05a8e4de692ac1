// BubbleTip: a unit's speech bubble. Shows a line at once or letter by letter (each step fading
// in when asked), blinks to draw attention and turns the way the camera looks. The talk cut-in
// writes into it and listens for a typed line's end. Main thread.
#pragma once

#include <optional>
#include <string>

#include "host/base/Event.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/ui/Text.h"

class BubbleTip : public Host::Behaviour {
public:
    // Shows `text`: letter by letter (fading each step in when `useFadeEffect`) or at once. A line
    // still being typed is dropped without its callbacks. An empty line hides the bubble and ends
    // its blink, unless blinkWhenEmpty.
    void SetText(const std::string& text, bool useTypewriter = false, bool useFadeEffect = false);
    // Activates or deactivates `bubbleRoot` when it is set.
    void SetVisible(bool visible);
    // Blinks every `duration` seconds (blinkDuration when none); only when blinkWhenEmpty, else the
    // bubble hides.
    void StartBlink(std::optional<float> duration = std::nullopt);
    // Ends a blink in progress, leaving the bubble visible; nothing without one.
    void StopBlink();
    bool IsBlinking() const { return static_cast<bool>(blinkCoroutine_); }
    bool IsTyping() const { return static_cast<bool>(typewriterCoroutine_); }

    // Set per scene object.
    Host::Ref<Host::GameObject> bubbleRoot;
    std::string bubbleTip;  // the line shown on the first frame
    Host::Ref<Host::Text> bubbleText;
    float blinkDuration = 0.5f;  // seconds between two blink toggles
    bool blinkWhenEmpty = false;
    float typewriterInterval = 0.05f;  // seconds between two letters
    float fadeInDuration = 0.15f;      // seconds of each letter's fade
    // Called once when a letter-by-letter line is complete; callers attach under their own key.
    Host::Event<> onTypewriterComplete;

protected:
    void Start() override;
    void Update() override;

private:
    Host::Routine TypewriterEffect(std::string text);
    Host::Routine TypewriterWithFade(std::string text);
    Host::Routine Blink(float duration);
    void TypingDone();

    static const Host::TypeRegistration reflection_;
    Host::RoutineHandle blinkCoroutine_;
    Host::RoutineHandle typewriterCoroutine_;
};
