/*
 * Activate's result reports only the target test: it is true for a living unit with stats even
 * though isActive stays false, and Deactivate has nothing to undo.
 */
#include "game/Script/Game/Effect/Skill/SkillComponentEffect.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

bool SkillComponentEffect::Activate(Unit* target) {
    BRASK_PATCH_HOOK(PatchNo::SkillComponentEffect_Activate, bool);
    if (!ValidateTarget(target)) return false;
    LogEffectActivation(target, false);
    return true;
}

void SkillComponentEffect::Deactivate(Unit* /*target*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillComponentEffect_Deactivate);
}
