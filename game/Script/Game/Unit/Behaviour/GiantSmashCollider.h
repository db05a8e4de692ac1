// GiantSmashCollider: the Giant's ground-smash volume, on a child object of the Giant. The Giant
// opens it when the smash lands and closes it 0.2 s later; while open it hits the hero once with
// the Giant's set-up attack times its factor, knocks the hero back from the Giant, shakes the
// camera and vibrates, with a ground and a hit effect. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/assets/Template.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class EnemyBehaviour;
class PlayerBehaviour;
namespace Host {
class Collider;
}

class GiantSmashCollider : public Host::Behaviour {
public:
    // The Giant, and its attack as the base damage (taken now, not at the hit).
    void Initialize(EnemyBehaviour* giant);
    // Opens the volume for a new smash: the hero may be hit again; the ground effect plays.
    void ActivateCollider();
    void DeactivateCollider();
    void PlayGroundEffect();
    void ApplyDamageAndKnockback(PlayerBehaviour* hero);
    void PlayHitEffect(Host::Vector3 position);
    void PlayHitSound();

    bool IsOpen() const;
    bool HasHitPlayer() const { return hasHitPlayer; }
    float BaseDamage() const { return baseDamage; }
    Host::Collider* SmashCollider() const { return smashCollider.Get(); }

    // The knockback direction from `from` to `to`, height included; zero when they nearly meet.
    static Host::Vector3 KnockbackDirection(Host::Vector3 from, Host::Vector3 to);

    // Set per scene object.
    float damageMultiplier = 2;  // a factor of the base damage
    std::shared_ptr<Host::Template> hitEffectPrefab;
    std::shared_ptr<Host::Template> groundEffectPrefab;
    float hitEffectDuration = 2;     // seconds
    float groundEffectDuration = 3;  // seconds
    float hitEffectYOffset = 1;
    float groundEffectYOffset = 0.1f;
    std::string hitSoundName;
    std::string groundSoundName;
    float knockbackForce = 12;
    float knockbackDuration = 0.48f;  // seconds

protected:
    // Takes the object's collider (a sphere of radius 2 when it has none) as a closed trigger.
    void Awake() override;
    void OnTriggerEnter(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
    void PlayPooled(const std::shared_ptr<Host::Template>& prefab, Host::Vector3 at, float duration);
    Host::Routine ReleaseEffectAfterDelay(Host::Ref<Host::GameObject> effect, float delay);

    Host::Ref<EnemyBehaviour> owner;
    Host::Ref<Host::Collider> smashCollider;
    bool hasHitPlayer = false;
    float baseDamage = 0;
};
