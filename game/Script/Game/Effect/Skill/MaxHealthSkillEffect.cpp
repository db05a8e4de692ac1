/*
 * Raises the target's maximum health by a percentage and scales current health with it; Deactivate
 * puts the saved maximum back and trims health to fit.
 */
#include "game/Script/Game/Effect/Skill/MaxHealthSkillEffect.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

bool MaxHealthSkillEffect::Activate(Unit* target) {
    BRASK_PATCH_HOOK(PatchNo::MaxHealthSkillEffect_Activate, bool);
    if (!ValidateTarget(target)) return false;
    Attribute* stats = target->attribute.Get();
    originalMaxHealth = stats->HealthMax();
    // With a maximum of 200, health of 150 and a value of 20, the new maximum is 200 + 0.2 * 200 =
    // 240 and health becomes 240 * (150 / 200) = 180.
    const float raised = originalMaxHealth + effectValue / 100 * originalMaxHealth;
    stats->SetHealthMax(raised);
    // A unit without a maximum has no share to keep: its health stays as it was.
    if (originalMaxHealth != 0) stats->SetHealth(raised * (stats->Health() / originalMaxHealth));
    SetActiveState(true);
    isHealthRestored = true;
    LogEffectActivation(target, true);
    return true;
}

void MaxHealthSkillEffect::Deactivate(Unit* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MaxHealthSkillEffect_Deactivate);
    if (!ValidateTarget(target) || !isActive) return;
    Attribute* stats = target->attribute.Get();
    stats->SetHealthMax(originalMaxHealth);
    // Health is capped here, not scaled back: with a saved maximum of 200, 230 drops to 200 while
    // 180 stays 180.
    if (stats->Health() > originalMaxHealth) stats->SetHealth(originalMaxHealth);
    SetActiveState(false);
    isHealthRestored = false;
    Qor::D::Log("[技能效果] 最大生命值效果已取消，目标: " + target->gameObject()->name());
}
