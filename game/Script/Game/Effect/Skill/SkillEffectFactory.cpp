/*
 * Builds skill effects from table rows or from explicit values. A row's id is first turned into a
 * kind, the kind selects an adder from a fixed map, and the adder puts the matching component on a
 * fresh scene object, which is then initialized and returned as an interface pointer. Failures
 * along this path come back as null, so callers must check the result.
 */
#include "game/Script/Game/Effect/Skill/SkillEffectFactory.h"

#include <exception>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"
#include "game/Script/Game/Effect/Skill/AttackPowerSkillEffect.h"
#include "game/Script/Game/Effect/Skill/CriticalRateSkillEffect.h"
#include "game/Script/Game/Effect/Skill/MaxHealthSkillEffect.h"
#include "game/Script/Game/Effect/Skill/SkillComponentEffect.h"
#include "host/base/Format.h"
#include "host/loop/EngineContext.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using SkillEffectType = SkillEffectFactory::SkillEffectType;

namespace {

// Wraps AddComponent for one effect class, so that the map can hold different classes behind a
// single function type.
template <typename Effect>
SkillEffectFactory::AddEffect Adder() {
    return [](Host::GameObject& g) -> SkillEffectBase* { return g.AddComponent<Effect>(); };
}

}  // namespace

// The map is built on the first call and shared afterwards. None, MoveSpeed and Defense have no
// entry; a new effect class needs one here before it can be created.
const std::map<SkillEffectType, SkillEffectFactory::AddEffect>& SkillEffectFactory::EffectTypeMap() {
    static const std::map<SkillEffectType, AddEffect> map = {
        {SkillEffectType::MaxHealth, Adder<MaxHealthSkillEffect>()},
        {SkillEffectType::AttackPower, Adder<AttackPowerSkillEffect>()},
        {SkillEffectType::CriticalRate, Adder<CriticalRateSkillEffect>()},
        {SkillEffectType::SkillComponent, Adder<SkillComponentEffect>()},
    };
    return map;
}

ISkillEffect* SkillEffectFactory::CreateSkillEffect(SkillEffectType effectType, int effectId, float effectValue,
                                                    const std::string& description) {
    BRASK_PATCH_HOOK(PatchNo::SkillEffectFactory_CreateSkillEffect, ISkillEffect*, effectType, effectId, effectValue,
                     description);
    const auto found = EffectTypeMap().find(effectType);
    // Checked before the scene object is made, so an unsupported kind leaves no empty object
    // behind.
    if (found == EffectTypeMap().end()) return nullptr;
    Host::EngineContext* context = Host::EngineContext::Current();
    if (!context) return nullptr;
    try {
        Host::GameObject* g = context->world().CreateGameObject(Host::Format("SkillEffect_{0}_{1}", effectType, effectId));
        SkillEffectBase* effect = found->second(*g);
        if (!effect) return nullptr;
        // The component starts with default fields (id 0, kind None, value 0), so it must be
        // initialized before it is handed out.
        effect->Initialize(effectId, effectType, effectValue, description);
        return effect;
    } catch (const std::exception&) {
        return nullptr;
    }
}

ISkillEffect* SkillEffectFactory::CreateSkillEffectFromExcel(const EffectExcelItem* row) {
    BRASK_PATCH_HOOK(PatchNo::SkillEffectFactory_CreateSkillEffectFromExcel, ISkillEffect*);
    if (!row) return nullptr;
    return CreateSkillEffect(ParseEffectTypeFromInfo(row->ID), row->ID, row->Effect_Value, row->Effect_Des);
}

// Skill ids and enum values do not match: id 1 is SkillComponent, whose value is 4, and id 2 is
// MaxHealth, whose value is 1. Casting the id to the enum would pick the wrong effect.
SkillEffectType SkillEffectFactory::ParseEffectTypeFromInfo(int skillId) {
    BRASK_PATCH_HOOK(PatchNo::SkillEffectFactory_ParseEffectTypeFromInfo, SkillEffectType, skillId);
    switch (skillId) {
        case 1: return SkillEffectType::SkillComponent;
        case 2: return SkillEffectType::MaxHealth;
        case 3: return SkillEffectType::AttackPower;
        case 4: return SkillEffectType::CriticalRate;
        // None has no entry in the effect map, so an unknown id ends as a null effect in
        // CreateSkillEffect.
        default: return SkillEffectType::None;
    }
}
