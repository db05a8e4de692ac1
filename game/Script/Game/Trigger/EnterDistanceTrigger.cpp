/*
 * Measures the distance to the hero on each check and uses a latch to turn staying in range into a
 * single firing. Start takes the hero's transform once, and later checks rely on that reference.
 */
#include "game/Script/Game/Trigger/EnterDistanceTrigger.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Trigger/TriggerPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration EnterDistanceTrigger::reflection_ =
    Host::RegisterType<EnterDistanceTrigger>("EnterDistanceTrigger")
        .Base<UnitBehaviourTriggerBase>()
        .Field("Distance", &EnterDistanceTrigger::Distance);

void EnterDistanceTrigger::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnterDistanceTrigger_Start);
    MapManager* map = MapManager::I();
    if (PlayerBehaviour* hero = map ? map->player.Get() : nullptr) _playerTrans = hero->transform();
}

bool EnterDistanceTrigger::CheckAndTrigger() {
    BRASK_PATCH_HOOK(PatchNo::EnterDistanceTrigger_CheckAndTrigger, bool);
    Host::Transform* hero = _playerTrans.Get();
    if (!hero) return false;
    const float d = Host::Vector3::Distance(transform()->position(), hero->position());
    // With Distance 5, a hero at 4 fires and sets the latch, 5 keeps it set, 5.1 clears it without
    // firing, and a return to 5 fires again.
    if (_hasTriggered) {
        if (d > Distance) _hasTriggered = false;
        return false;
    }
    if (d > Distance) return false;
    _hasTriggered = true;
    return true;
}

void EnterDistanceTrigger::OnReset() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnterDistanceTrigger_OnReset);
    // A hero still in range makes the next check fire again, without having to leave first.
    _hasTriggered = false;
}
