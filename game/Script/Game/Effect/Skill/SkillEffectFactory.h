// SkillEffectFactory: makes the effect of a skill, each on a new scene object named
// "SkillEffect_<kind>_<id>". The kind comes from the skill id by a fixed table (1 the skill attack,
// 2 maximum health, 3 attack power, 4 critical chance), not from the row's columns. Main thread.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/Script/Excel/EffectExcelData.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Interface/ISkillEffect.h"
#include "host/object/GameObject.h"

class SkillEffectBase;

class SkillEffectFactory {
public:
    using SkillEffectType = Brask::GameEnum::SkillEffectType;
    // Adds the effect class's component to an object.
    using AddEffect = std::function<SkillEffectBase*(Host::GameObject&)>;

    // Null for a kind without an effect class or when the object cannot be made.
    static ISkillEffect* CreateSkillEffect(SkillEffectType effectType, int effectId, float effectValue,
                                           const std::string& description);
    // Null for no row; else the effect of the row's id, value and description.
    static ISkillEffect* CreateSkillEffectFromExcel(const EffectExcelItem* row);
    static SkillEffectType ParseEffectTypeFromInfo(int skillId);
    // The effect classes by kind.
    static const std::map<SkillEffectType, AddEffect>& EffectTypeMap();
};
