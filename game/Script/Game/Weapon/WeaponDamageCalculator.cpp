/*
 * Works out the damage of a shot from an explicit value or from the weapon table and the
 * attack-power skill. The overloads fill in the player's weapon level or apply a final factor, and
 * all of them pass through the one taking damage, level and owner. Missing managers or data give
 * neutral values instead of failing.
 */
#include "game/Script/Game/Weapon/WeaponDamageCalculator.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Effect/Skill/AttackPowerSkillEffect.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Weapon/WeaponPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
constexpr int kAttackPowerSkill = 3;
// Level 1 stands in when there is no player manager.
int PlayerWeaponLevel() {
    PlayerManager* player = PlayerManager::I();
    return player ? player->WeaponLv() : 1;
}
}  // namespace

float WeaponDamageCalculator::CalculateDamageWithSkillBonus(float damage, Unit* ownerUnit) {
    return CalculateDamageWithSkillBonus(damage, PlayerWeaponLevel(), ownerUnit);
}

float WeaponDamageCalculator::CalculateDamageWithSkillBonus(float damage, int weaponLevel, Unit* ownerUnit) {
    BRASK_PATCH_HOOK(PatchNo::WeaponDamageCalculator_CalculateDamageWithSkillBonus, float, damage, weaponLevel);
    // Zero and negative values both mean "look it up". With an attack of 100 and a skill
    // multiplier of 1.5 a damage of 0 gives 150, while a damage of 5 stays 5.
    if (damage > 0) return damage;
    return GetBaseAttack(weaponLevel) * CalculateSkillAttackMultiplier(ownerUnit);
}

float WeaponDamageCalculator::CalculateDamageWithSkillBonus(float damage, int weaponLevel, float damageMultiplier,
                                                            Unit* ownerUnit) {
    // The factor comes after the choice between explicit and looked-up damage, so it scales
    // either: at 1.2 the 150 becomes 180 and the 5 becomes 6.
    return CalculateDamageWithSkillBonus(damage, weaponLevel, ownerUnit) * damageMultiplier;
}

float WeaponDamageCalculator::CalculateDamageWithSkillBonus(float damage, float damageMultiplier, Unit* ownerUnit) {
    return CalculateDamageWithSkillBonus(damage, PlayerWeaponLevel(), damageMultiplier, ownerUnit);
}

float WeaponDamageCalculator::GetBaseAttack(int weaponLevel) {
    BRASK_PATCH_HOOK(PatchNo::WeaponDamageCalculator_GetBaseAttack, float, weaponLevel);
    Brask::GameData* data = Brask::GameData::I();
    const MC_WeaponExcelData* table = data ? data->MCWeaponExcelData().get() : nullptr;
    return table ? static_cast<float>(table->GetAttack(weaponLevel)) : 0.0f;
}

float WeaponDamageCalculator::CalculateSkillAttackMultiplier(Unit* ownerUnit) {
    BRASK_PATCH_HOOK(PatchNo::WeaponDamageCalculator_CalculateSkillAttackMultiplier, float);
    // The order matters: the owner must be known to be alive before its attribute is read.
    if (!Host::IsAlive(ownerUnit) || !ownerUnit->attribute.Get()) return 1;
    Brask::SkillManager* skills = Brask::SkillManager::I();
    // The cast gives null both when the skill is not active and when the active effect is of
    // another type; either way the multiplier is 1.
    const auto* effect = skills ? dynamic_cast<AttackPowerSkillEffect*>(skills->GetActiveSkill(kAttackPowerSkill)) : nullptr;
    return effect ? effect->AttackMultiplier() : 1.0f;
}
