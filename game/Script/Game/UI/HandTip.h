// HandTip: a pointing-hand hint on a screen button, shown once per hint object name and never
// again, also across restarts (the save key is the object's name + "_isFirst"). Main thread.
#pragma once

#include <string>

#include "host/anim/Animation.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class HandTip : public Host::Behaviour {
public:
    // Shows the hint when it was never shown for this object's name.
    void ShowHandTips();
    // Shows it regardless and records it as shown.
    void StartHandTip();

    // The save key of this object's hint.
    std::string Key() const;

    // Set per scene object.
    Host::Ref<Host::GameObject> handTipObject;
    Host::Ref<Host::Animation> handTipAnimation;
    float handTipDisplayDuration = 3;  // seconds

private:
    Host::Routine HideAfterDelay();
    static const Host::TypeRegistration reflection_;
};
