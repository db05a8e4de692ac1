// AttackAuraComponent: the ring on the ground that shows the attack range of the hero or the
// statue. It scales in when its owner starts fighting and out when it stops, spins while shown,
// shrinks briefly when the hero is hit, and keeps its parent sized to twice the hero's attack
// distance (the ring's own scale carries the animations). Its owner drives it. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class AttackAuraComponent : public Host::Behaviour {
public:
    // Set per scene object.
    Host::Ref<Host::GameObject> lineCircleObj;  // the ring
    float lineCircleRotateSpeed = 90;           // degrees per second
    float lineCircleScaleAnimTime = 0.3f;       // seconds of the show and hide scaling
    float hitScaleRatio = 0.9f;                 // the ring's scale factor at the bottom of a hit pulse
    float hitScaleAnimTime = 0.2f;              // seconds of a hit pulse, half down and half up

    // Takes the ring's scale as its shown scale, hides it and fits it; run once by the owner.
    void Init();
    // Shows the ring and scales it in; nothing while shown or being shown.
    void ShowAura();
    // Scales the ring out from where it is and hides it at the end; nothing while hidden.
    void HideAura();
    // Fits the ring, then spins a shown ring by the step's share of the spin speed; every physics step.
    void UpdateRotation();
    // A short shrink and recovery of a shown ring; a pulse in progress is replaced.
    void TriggerHitScale();
    // Keeps the ring's parent (or this object, without one) at twice the hero's attack distance.
    void SyncScaleWithPlayerAttackDistance();

    bool IsAuraActive() const { return lineCircleActive; }
    bool IsHitScaling() const { return isHitScaling; }
    Host::GameObject* LineCircleObj() const { return lineCircleObj.Get(); }

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine ScaleRing(Host::Vector3 from, Host::Vector3 to, float time, bool keepShown);
    Host::Routine HitPulse();

    Host::RoutineHandle lineCircleScaleCoroutine;
    Host::Vector3 lineCircleTargetScale{1, 1, 1};
    bool lineCircleActive = false;
    Host::RoutineHandle hitScaleCoroutine;
    bool isHitScaling = false;
    float _lastAttackDistance = -1;
};
