// ResourceBehavicour: the behaviour of a harvestable map object (wood box, stone, ore); it runs the
// base's per-frame step. Its Res_Actor row gives the hammer level it needs (`Level`), its health,
// what it yields (`ResourceId`), its three drops, its death effect and sound and whether it serves
// a task. Each hit pays the drops whose share of lost health is reached, with one flying icon per
// unit; at its death it counts for the destroy tasks, plays its end and switches itself off.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Script/Game/Resource/DropResource.h"
#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/assets/Template.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class HitFeedback;

class ResourceBehavicour : public Behaviour {
public:
    int Level() const { return level; }
    void SetLevel(int v) { level = v; }
    Brask::GameEnum::ResourceId ResourceId() const { return resourceId; }
    void SetResourceId(Brask::GameEnum::ResourceId id) { resourceId = id; }

    // Reads the unit's Res_Actor row (without the table holder the scene's values stay), adds the
    // hit feedback, the task volume of a task-marked row and loads the death effect.
    void Init() override;
    // Alive (health above 0) and not dying; the caster is not consulted.
    bool IsHittable(::Unit* caster) override;

    // Pays the drops reached; while alive also the hit reaction, and both slots go back to None.
    void OnHit();
    // Once: the destroy count, the dying routine and the destroyed total.
    void OnDie();

    // Appends a drop of `amount` of `id` released at `dropHp` of lost health.
    void AddDropResource(int id, int amount, float dropHp);
    // The drops reached and not yet paid, marked paid, in list order.
    std::vector<Resource> GetResource();
    std::string_view GetHitSoundByResourceType() const;
    const std::vector<DropResource>& DropResources() const { return dropResources; }
    HitFeedback* GetHitFeedback() const { return hitFeedback.Get(); }

    // Set per scene object.
    std::string hitsoundName;
    std::shared_ptr<Host::Template> deathEffectPrefab;

protected:
    // Builds the three drops.
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine DieRoutine();
    // The row of the unit's id, or null (no table holder, no table, no row).
    const struct Res_ActorExcelItem* Row() const;
    // The forgetting of this resource by the hero, when the map and its hero exist.
    void LeaveHero();

    int level = 0;
    Brask::GameEnum::ResourceId resourceId = Brask::GameEnum::ResourceId::None;
    std::vector<DropResource> dropResources;
    Host::Ref<HitFeedback> hitFeedback;
};
