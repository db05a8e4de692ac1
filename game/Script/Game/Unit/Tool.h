// Tool: the hero's hammer. Its level and damage come from the player's progress and the MC_Tool
// table; when its trigger volume touches a hittable resource it plays the hit effect there and
// hands the resource to the hero's ApplyDamage. Main thread.
#pragma once

#include <memory>

#include "host/assets/Template.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class PlayerBehaviour;

class Tool : public Host::Behaviour {
public:
    // Returns a pooled effect to its pool after its duration, then destroys its own object.
    class EffectManager : public Host::Behaviour {
    public:
        // A new object "EffectManager" carrying the manager of `effect`.
        static EffectManager* CreateEffectManager(Host::GameObject* effect, float duration);

        Host::Ref<Host::GameObject> effectInstance;
        float duration = 0;  // seconds

    private:
        Host::Routine ReleaseAfterDuration();
    };

    // The packaged hit effect loaded when none is set.
    static constexpr const char* kHitEffectPath =
        "Assets/_Ashgrove/Res/Effect/Hurt/Prefab/Scene/Fx_BattleTest_Spear_Hit";

    // PlayerManager's hammer level (0 without one).
    int HummerLv() const;
    // The MC_Tool attack of that level; 0 without the row.
    float Damage() const;
    // The hit effect from the pool at `position`, returned after its particles' duration (3 s
    // without a particle system at its root).
    void PlayHitEffect(Host::Vector3 position);
    // A pooled effect made fresh: no self-destroy timer, particles cleared and rewound, trails and
    // lines emptied.
    static void ResetEffectState(Host::GameObject& effect);
    // The longest main duration of the root's and its children's particle systems.
    static float GetParticleSystemDuration(Host::GameObject& effect);

    // Set per scene object.
    Host::Ref<PlayerBehaviour> _playerBehaviour;
    std::shared_ptr<Host::Template> _hitEffectPrefab;

protected:
    void OnTriggerEnter(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
};
