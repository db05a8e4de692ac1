/*
 * Keeps a bit mask of walkable areas that only grows after Awake. Awake turns the four configured
 * area numbers into bits, and SetNavArea adds one to the mask, passes the mask to the agent and
 * re-places the hero.
 */
#include "game/Script/Game/Unit/Behaviour/AreaUnlock.h"

#include <string>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// The area's bit; ids wrap at 32 as a shift of a 32-bit mask does.
int MaskOf(int id) {
    // Area 3 gives 8, and so does 35. The unsigned shift keeps bit 31 well defined.
    return static_cast<int>(1u << (static_cast<unsigned>(id) % 32u));
}
}  // namespace

const Host::TypeRegistration AreaUnlock::reflection_ = Host::RegisterType<AreaUnlock>("AreaUnlock")
                                                           .Base<Host::Behaviour>()
                                                           .Field("agent", &AreaUnlock::agent)
                                                           .Field("area1ID", &AreaUnlock::area1ID)
                                                           .Field("area2ID", &AreaUnlock::area2ID)
                                                           .Field("area3ID", &AreaUnlock::area3ID)
                                                           .Field("area4ID", &AreaUnlock::area4ID);

// The bits are computed once, so area numbers changed later have no effect. SetNavArea must come
// after this, which resets the mask to area 0.
void AreaUnlock::Awake() {
    area1Mask = MaskOf(area1ID);
    area2Mask = MaskOf(area2ID);
    area3Mask = MaskOf(area3ID);
    area4Mask = MaskOf(area4ID);
    unlockedMask = 1;
    if (Host::NavMeshAgent* a = agent.Get()) a->SetAreaMask(unlockedMask);
}

void AreaUnlock::SetNavArea(int id) {
    BRASK_PATCH_HOOK_VOID(PatchNo::AreaUnlock_SetNavArea, id);
    const int ids[] = {area1ID, area2ID, area3ID, area4ID};
    const int masks[] = {area1Mask, area2Mask, area3Mask, area4Mask};
    int found = -1;
    for (int i = 0; i < 4 && found < 0; ++i)
        if (ids[i] == id) found = i;
    if (found >= 0) {
        // Or-ing keeps earlier unlocks: areas 3 and 5 give 1 + 8 + 32 = 41, and repeating one
        // changes nothing.
        unlockedMask |= masks[found];
        if (Host::NavMeshAgent* a = agent.Get()) a->SetAreaMask(unlockedMask);
        Qor::D::Log("解锁区域" + std::to_string(found + 1));
    } else {
        Qor::D::Warning("无效的区域ID: " + std::to_string(id));
    }
    // Follows the mask update, so the agent already has the new areas when the hero is placed.
    if (MapManager* map = MapManager::I())
        if (PlayerBehaviour* hero = map->player.Get()) hero->ForcePosition();
}
