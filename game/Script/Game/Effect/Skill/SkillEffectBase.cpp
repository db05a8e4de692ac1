/*
 * Holds what the concrete effects share. Initialize fills in the data once the component exists,
 * then a derived Activate calls ValidateTarget before it touches the unit and LogEffectActivation
 * at its end.
 */
#include "game/Script/Game/Effect/Skill/SkillEffectBase.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

std::string SkillEffectBase::GetEffectDescription() const {
    BRASK_PATCH_HOOK(PatchNo::SkillEffectBase_GetEffectDescription, std::string);
    return effectDescription;
}

// Only the four data fields are set; isActive is left alone, so initializing does not apply the
// effect.
void SkillEffectBase::Initialize(int id, SkillEffectType type, float value, const std::string& description) {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillEffectBase_Initialize, id, type, value, description);
    effectID = id;
    effectType = type;
    effectValue = value;
    effectDescription = description;
}

bool SkillEffectBase::ValidateTarget(Unit* target) const {
    BRASK_PATCH_HOOK(PatchNo::SkillEffectBase_ValidateTarget, bool);
    // The order matters: attribute is read only once the target is known to be alive.
    return Host::IsAlive(target) && target->attribute;
}

void SkillEffectBase::LogEffectActivation(Unit* target, bool success) const {
    BRASK_PATCH_HOOK_VOID(PatchNo::SkillEffectBase_LogEffectActivation, success);
    // A target that is gone is logged with an empty name, so this can be called without validating
    // first.
    const std::string name = Host::IsAlive(target) ? target->gameObject()->name() : std::string();
    Qor::D::Log("[技能效果] 效果 {0} ({1}) 激活{2}，目标: {3}", effectID, effectType, success ? "成功" : "失败", name);
}
