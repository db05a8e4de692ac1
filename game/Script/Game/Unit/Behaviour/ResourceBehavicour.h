// ResourceBehavicour: the behaviour of a harvestable map object (tree, rock, ore); it runs the
// base's per-frame step. `Level` is the hammer level needed, `ResourceId` what it yields. The
// hit and death reactions are what the Hit and Dead states call; the drops, the dying routine and
// the task counts fill them. Main thread.
#pragma once

#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/reflect/TypeRegistration.h"

class ResourceBehavicour : public Behaviour {
public:
    int Level() const { return level; }
    void SetLevel(int v) { level = v; }
    Brask::GameEnum::ResourceId ResourceId() const { return resourceId; }
    void SetResourceId(Brask::GameEnum::ResourceId id) { resourceId = id; }

    // While the resource lives, both slots go back to None; a dead one changes no state.
    void OnHit();
    // Marks the resource dead.
    void OnDie();

private:
    static const Host::TypeRegistration reflection_;
    int level = 0;
    Brask::GameEnum::ResourceId resourceId = Brask::GameEnum::ResourceId::None;
};
