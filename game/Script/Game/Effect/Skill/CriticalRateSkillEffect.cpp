/*
 * Swaps the target's critical rate for the effect's value on Activate and writes the saved rate
 * back on Deactivate. The saved rate lives in this component, so the same instance must do both.
 */
#include "game/Script/Game/Effect/Skill/CriticalRateSkillEffect.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

bool CriticalRateSkillEffect::Activate(Unit* target) {
    BRASK_PATCH_HOOK(PatchNo::CriticalRateSkillEffect_Activate, bool);
    if (!ValidateTarget(target)) return false;
    Attribute* stats = target->attribute.Get();
    // Read before SetCrit overwrites it; this is the only copy of the old rate.
    originalCriticalRate = stats->Crit();
    stats->SetCrit(effectValue);
    SetActiveState(true);
    LogEffectActivation(target, true);
    return true;
}

void CriticalRateSkillEffect::Deactivate(Unit* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::CriticalRateSkillEffect_Deactivate);
    // Without the isActive test, a Deactivate with no Activate before it would write the default
    // of 0 as the rate.
    if (!ValidateTarget(target) || !isActive) return;
    target->attribute->SetCrit(originalCriticalRate);
    SetActiveState(false);
    Qor::D::Log("[技能效果] 暴击率效果已取消，目标: " + target->gameObject()->name());
}
