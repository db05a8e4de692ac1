// AthenaBehaviour: the guardian statue's behaviour; it runs the base's per-frame step. The
// statue's levels, defence and skills fill it; here its attack ring and its death handler, which
// opens the defeat view. Main thread.
#pragma once

#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"
#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/reflect/TypeRegistration.h"

class AthenaBehaviour : public Behaviour {
public:
    // The Dead state's handler: the view "Defeat" opens, unless the map's defeat flag is set.
    void OnDie();

    // Set per scene object; may be missing.
    Host::Ref<AttackAuraComponent> attackAura;

private:
    static const Host::TypeRegistration reflection_;
};
