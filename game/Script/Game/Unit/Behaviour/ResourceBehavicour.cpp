#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

void ResourceBehavicour::OnHit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceBehavicour_OnHit);
    if (!IsLife()) return;
    ChangeState(UnitState::None);
    ChangeBaseState(UnitState::None);
}

void ResourceBehavicour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceBehavicour_OnDie);
    SetIsDie(true);
}
