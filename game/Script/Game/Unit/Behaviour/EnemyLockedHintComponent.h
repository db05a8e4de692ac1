// EnemyLockedHintComponent: the lock marker over an enemy while the hero's targeting holds it. It
// pops in (large, shrinking below its size, then settling at it while its colour turns from its
// start colour to its target colour) and spins while shown. The enemy drives it. Main thread.
#pragma once

#include <vector>

#include "host/base/Color.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Renderer.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class EnemyLockedHintComponent : public Host::Behaviour {
public:
    // Collects the marker's renderers (inactive ones too) and hides it; the enemy calls it once at
    // its set-up.
    void Init();
    // Show: a hidden marker appears with its pop-in, a shown one is left alone. Hide: a shown
    // marker goes and its pop-in stops. Nothing without a marker.
    void ShowLockedHint(bool show);
    // Turns a shown marker about the world's up axis by the frame's share of the spin speed.
    void UpdateRotation();
    bool IsActive() const { return lockedHintActive; }
    Host::GameObject* LockedHint() const { return lockedHint.Get(); }

    // Set per scene object.
    Host::Ref<Host::GameObject> lockedHint;
    float lockedHintRotateSpeed = 90;    // degrees per second
    float lockedHintStartScale = 1.5f;   // uniform scale at the start of the pop-in
    float lockedHintShrinkTime = 0.08f;  // seconds, from the start scale to the minimum
    float lockedHintMinScale = 0.7f;
    float lockedHintExpandTime = 0.08f;  // seconds, from the minimum to 1
    Host::Color lockedHintStartColor{1, 1, 1, 1};
    Host::Color lockedHintTargetColor{1, 235.0f / 255, 4.0f / 255, 1};

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine Appear();
    // Gives every collected renderer whose material has "_Color" the colour.
    void Tint(Host::Color color);
    void SetScale(float uniform);

    bool lockedHintActive = false;
    Host::RoutineHandle lockedHintAnimCoroutine;
    std::vector<Host::Ref<Host::Renderer>> lockedHintRenderers;
};
