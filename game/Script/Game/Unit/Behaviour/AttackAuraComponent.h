// AttackAuraComponent: the ring on the ground that shows a unit's attack range (the hero's, the
// statue's). Here it is shown and hidden, fitted to the hero's attack distance and spun; the grow,
// shrink and hit-pulse animations come with the ring's own work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class AttackAuraComponent : public Host::Behaviour {
public:
    // Set per scene object.
    Host::Ref<Host::GameObject> ring;

    // Hides the ring and fits it; run once by its owner's initialisation.
    void Init();
    void ShowAura();
    void HideAura();
    bool IsShown() const { return shown; }
    // Fits the ring to the hero's attack distance, then spins it while shown; every physics step.
    void UpdateRotation();
    // The pulse when the hero is hurt (while shown).
    void TriggerHitScale();
    int HitPulseCount() const { return hitPulses; }

    float lineCircleRotateSpeed = 30;  // degrees per second

private:
    static const Host::TypeRegistration reflection_;
    bool shown = false;
    float fittedDistance = -1;
    int hitPulses = 0;
};
