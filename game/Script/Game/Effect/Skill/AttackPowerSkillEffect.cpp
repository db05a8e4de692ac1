/*
 * Turns the effect's percentage into a damage multiplier that is kept here for others to read;
 * nothing is written to the target, which is only validated and named in the log.
 */
#include "game/Script/Game/Effect/Skill/AttackPowerSkillEffect.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

bool AttackPowerSkillEffect::Activate(Unit* target) {
    BRASK_PATCH_HOOK(PatchNo::AttackPowerSkillEffect_Activate, bool);
    if (!ValidateTarget(target)) return false;
    // A value of 25 gives 25 / 100 + 1 = 1.25, and a value of 0 gives 1, which leaves damage
    // unchanged.
    _attackMultiplier = effectValue / 100 + 1;
    SetActiveState(true);
    LogEffectActivation(target, true);
    return true;
}

void AttackPowerSkillEffect::Deactivate(Unit* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::AttackPowerSkillEffect_Deactivate);
    if (!ValidateTarget(target) || !isActive) return;
    SetActiveState(false);
    Qor::D::Log("[技能效果] 攻击力效果已取消，目标: " + target->gameObject()->name());
}
