// PlayerBehaviour: the hero's behaviour. Its own ChangeState and ChangeBaseState hide the base's
// (non-virtually) and refuse None, Idle and Run during a harvest swing; its per-frame step runs the
// base's first. The hooks here (hit feedback, hurt sound, death, the hammer props) are what the
// states call; the hero's movement, aiming, harvesting and sounds fill them. Main thread.
#pragma once

#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/object/GameObject.h"
#include "host/physics/Collider.h"
#include "host/reflect/TypeRegistration.h"

class PlayerBehaviour : public Behaviour {
public:
    // Guarded changes; a call through a plain Behaviour bypasses them.
    void ChangeState(UnitState state);
    void ChangeBaseState(UnitState state);

    // The harvest-swing flag.
    bool IsInCollectionAnimation() const { return isInCollectionAnimation; }
    void SetIsInCollectionAnimation(bool v) { isInCollectionAnimation = v; }
    Host::GameObject* Hummer() const { return hummer.Get(); }
    Host::GameObject* Idlehummer() const { return idlehummer.Get(); }

    // Switches the hammer's hit collider off.
    void HideToolCollider();
    // The hammer hidden and the idle hammer shown, each when present.
    void PutHammerAway();
    // Ends a running harvest at once: the swing flag cleared and the collider off.
    void ForceResetCollectionState();
    // Damage intake's reaction to a hit.
    void OnHitFeedback();
    void PlayHurtSound();
    // The Dead state's handler.
    void OnDie();

    // Set per scene object: the hammer shown while harvesting, the one carried otherwise, and
    // the hammer's hit volume.
    Host::Ref<Host::GameObject> hummer;
    Host::Ref<Host::GameObject> idlehummer;
    Host::Ref<Host::Collider> toolCollider;

protected:
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    // False (with the refusal line) for None, Idle or Run during a swing; Attack ends a swing first.
    bool GuardSwing(const char* refusal, UnitState current, UnitState state);

    bool isInCollectionAnimation = false;
};
