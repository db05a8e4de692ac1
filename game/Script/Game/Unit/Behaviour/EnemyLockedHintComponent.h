// EnemyLockedHintComponent: the lock marker over an enemy, shown while the hero's targeting holds
// it and spun while shown. Here it shows, hides and spins its marker; the pop-in animation comes
// with the presentation's own work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class EnemyLockedHintComponent : public Host::Behaviour {
public:
    // Hides the marker; the enemy calls it once at its set-up.
    void Init();
    // Shows a hidden marker or hides a shown one; nothing without a marker.
    void ShowLockedHint(bool show);
    // Turns a shown marker about the world's up axis by the frame's share of the spin speed.
    void UpdateRotation();
    bool IsActive() const { return lockedHintActive; }
    Host::GameObject* LockedHint() const { return lockedHint.Get(); }

    // Set per scene object.
    Host::Ref<Host::GameObject> lockedHint;
    float lockedHintRotateSpeed = 90;  // degrees per second

private:
    static const Host::TypeRegistration reflection_;
    bool lockedHintActive = false;
};
