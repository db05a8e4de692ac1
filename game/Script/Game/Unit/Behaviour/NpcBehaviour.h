// NpcBehaviour: a villager's behaviour; it runs the base's per-frame step. The villager's
// rescue, walk and prayer fill it; here its death handler. Main thread.
#pragma once

#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/reflect/TypeRegistration.h"

class NpcBehaviour : public Behaviour {
public:
    // The Dead state's handler: the navigation agent is switched off.
    void OnDie();

private:
    static const Host::TypeRegistration reflection_;
};
