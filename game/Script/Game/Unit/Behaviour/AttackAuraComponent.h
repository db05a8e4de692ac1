// AttackAuraComponent: the ring on the ground that shows a unit's attack range (the hero's, the
// statue's). Here it is shown and hidden; the grow and shrink animation comes with the ring's
// own work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class AttackAuraComponent : public Host::Behaviour {
public:
    // Set per scene object.
    Host::Ref<Host::GameObject> ring;

    void ShowAura();
    void HideAura();
    bool IsShown() const { return shown; }

private:
    static const Host::TypeRegistration reflection_;
    bool shown = false;
};
