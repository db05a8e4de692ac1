// The patch numbers of the weapons, the damage rule and the projectiles: a patch names the
// operation it replaces by one of these, and they never change once shipped (stored patches name
// them). A new operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The harvestable resources and the area damage, 7101 to 7199.
inline constexpr int AOEDamageZone_Initialize = 7103;

// The weapons, the damage rule and the projectiles, 5201 to 5299.
inline constexpr int Weapon_Shoot = 5201;
inline constexpr int Weapon_ShouldTriggerSkillAttack = 5202;
inline constexpr int Weapon_ShootSkill = 5203;
inline constexpr int Weapon_FirePenetratingBullets = 5204;
inline constexpr int WeaponDamageCalculator_CalculateDamageWithSkillBonus = 5205;
inline constexpr int WeaponDamageCalculator_GetBaseAttack = 5206;
inline constexpr int WeaponDamageCalculator_CalculateSkillAttackMultiplier = 5207;
inline constexpr int Bullet_LaunchWithSelectedMethod = 5208;
inline constexpr int Bullet_LaunchWithPhysics = 5209;
inline constexpr int Bullet_LaunchWithBezier = 5210;
inline constexpr int Bullet_LaunchHorizontalAcceleration = 5211;
inline constexpr int Bullet_UpdateProjectiles = 5212;
inline constexpr int Bullet_Trigger = 5213;
inline constexpr int Bullet_DestroyObject = 5214;
inline constexpr int Bullet_PlayHitEffect = 5215;

// The arrow, the piercing and the skill projectiles, 6201 to 6299.
inline constexpr int Arrow_Trigger = 6201;
inline constexpr int Arrow_DestroyObject = 6202;
inline constexpr int PenetratingBullet_StartStraightFlight = 6203;
inline constexpr int PenetratingBullet_ResetPenetratingBullet = 6204;
inline constexpr int PenetratingBullet_Trigger = 6205;
inline constexpr int PenetratingBullet_DestroyObject = 6206;
inline constexpr int SkillBullet_Trigger = 6207;
inline constexpr int SkillBullet_DestroyObject = 6208;
inline constexpr int SkillBullet_PlaySkillHitEffect = 6209;

}  // namespace Brask::HotFix::PatchNo
