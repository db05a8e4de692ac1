// AreaUnlock: on the hero, the navigation-mesh areas the hero may walk. It starts with the default
// area only; each cleared fog area adds its area, and the hero is re-placed so that its agent
// takes the new mask. Nothing is saved: the unlocks are replayed each scene. Main thread.
#pragma once

#include "host/nav/NavMeshAgent.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class AreaUnlock : public Host::Behaviour {
public:
    // Unlocks the first of the four areas whose number is `id`; an unknown id only warns. The
    // hero is re-placed in every case.
    void SetNavArea(int id);
    int UnlockedMask() const { return unlockedMask; }

    // Set per scene object.
    Host::Ref<Host::NavMeshAgent> agent;
    int area1ID = 3, area2ID = 4, area3ID = 5, area4ID = 6;  // navigation-mesh area numbers

protected:
    void Awake() override;

private:
    static const Host::TypeRegistration reflection_;
    int area1Mask = 0, area2Mask = 0, area3Mask = 0, area4Mask = 0;
    int unlockedMask = 1;  // area 0, the walkable default
};
