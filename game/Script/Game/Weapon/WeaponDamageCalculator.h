// WeaponDamageCalculator: the damage a shot carries. An explicit (positive) damage is used as it
// is; otherwise the MC_Weapon attack of the weapon level times the attack-power skill's
// multiplier. Main thread (it reads the scene's managers).
#pragma once

class Unit;

class WeaponDamageCalculator {
public:
    // With the player's weapon level.
    static float CalculateDamageWithSkillBonus(float damage, Unit* ownerUnit);
    static float CalculateDamageWithSkillBonus(float damage, int weaponLevel, Unit* ownerUnit);
    // The multiplier also applies to an explicit damage.
    static float CalculateDamageWithSkillBonus(float damage, int weaponLevel, float damageMultiplier, Unit* ownerUnit);
    // With the player's weapon level.
    static float CalculateDamageWithSkillBonus(float damage, float damageMultiplier, Unit* ownerUnit);
    // 0 without the table or its row.
    static float GetBaseAttack(int weaponLevel);
    // 1 without an owner, its stats, or an active attack-power skill 3.
    static float CalculateSkillAttackMultiplier(Unit* ownerUnit);
};
