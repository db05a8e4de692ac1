// Arrow: a plain projectile with a trail. Its trail grows in shortly after it is enabled, it
// returns itself to its pool after `delayTime`, and its hit only lowers health: no critical roll,
// no damage number, no state change, no attacker. Main thread.
#pragma once

#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "host/render/TrailRenderer.h"
#include "host/routine/RoutineHandle.h"

class Arrow : public Bullet {
public:
    void Trigger(Unit* unit, float hitDamage) override;
    // Stops the arrow where it is, moves it to the origin and puts it back in its pool.
    void DestroyObject() override;
    void StartArrowCoroutine();
    void StopArrowCoroutine();

    // Set per scene object.
    Host::Ref<Host::TrailRenderer> trail;
    float trailTime = 0.2f;  // seconds, set 0.05 s after the arrow is enabled
    float delayTime = 5;     // seconds until it returns itself to the pool

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine ArrowCoroutine();

    Host::RoutineHandle arrowCoroutine;
};
