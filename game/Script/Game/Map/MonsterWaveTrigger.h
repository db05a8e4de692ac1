// MonsterWaveTrigger: the start zone of a wave on the wave's map object. This form is what the
// Activate task shows on entry and hides on completion; the start-wave view it opens while the
// hero stands in it comes with the waves' work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class MonsterWaveTrigger : public Host::Behaviour {
private:
    static const Host::TypeRegistration reflection_;
};
