// AnimationCallback: lets a panel animation of the dialogue view advance the dialogue; bound to
// the clip's end event. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class DialogueSystem;

class AnimationCallback : public Host::Behaviour {
public:
    // Shows the dialogue's next line.
    void OnAnimationFinished();

    Host::Ref<DialogueSystem> dialogueSystem;  // set on the view

private:
    static const Host::TypeRegistration reflection_;
};
