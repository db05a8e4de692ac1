// BubbleTip: a unit's speech bubble. This form shows and hides the bubble and ends its blink; the
// lines, the typewriter, the fade and the blink itself come with the bubble's own work. Main
// thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class BubbleTip : public Host::Behaviour {
public:
    // Activates or deactivates `bubbleRoot` when it is set.
    void SetVisible(bool visible);
    // Ends a blink in progress, leaving the bubble visible.
    void StopBlink();
    bool IsBlinking() const { return blinking_; }

    // Set per scene object.
    Host::Ref<Host::GameObject> bubbleRoot;
    float blinkDuration = 0.5f;  // seconds between two blink toggles

private:
    static const Host::TypeRegistration reflection_;
    bool blinking_ = false;
};
