// The patch numbers of the skill effects and their factory: a patch names the operation it replaces
// by one of these, and they never change once shipped (stored patches name them). A new operation
// takes a new number in its folder's ranges, which game/HotFix/Runtime/KnownPatchNumbers.h accepts.
// Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The skill manager, the skill effects and their factory, 4301 to 4399.
inline constexpr int AttackPowerSkillEffect_Activate = 4314;
inline constexpr int AttackPowerSkillEffect_Deactivate = 4315;
inline constexpr int CriticalRateSkillEffect_Activate = 4316;
inline constexpr int CriticalRateSkillEffect_Deactivate = 4317;
inline constexpr int MaxHealthSkillEffect_Activate = 4318;
inline constexpr int MaxHealthSkillEffect_Deactivate = 4319;
inline constexpr int SkillComponentEffect_Activate = 4320;
inline constexpr int SkillComponentEffect_Deactivate = 4321;
inline constexpr int SkillEffectBase_GetEffectDescription = 4322;
inline constexpr int SkillEffectBase_Initialize = 4323;
inline constexpr int SkillEffectBase_ValidateTarget = 4324;
inline constexpr int SkillEffectBase_LogEffectActivation = 4325;
inline constexpr int SkillEffectFactory_CreateSkillEffect = 4326;
inline constexpr int SkillEffectFactory_CreateSkillEffectFromExcel = 4327;
inline constexpr int SkillEffectFactory_ParseEffectTypeFromInfo = 4328;

// The hit visuals and the off-screen indicators, 12001 to 12399.
inline constexpr int OneWayBurnController_Start = 12001;

// The map zones: the gate, the statue and workshop zones, the prayer and seal zones, and the
// statue's shield, 14001 to 14399.
inline constexpr int AthenaShieldEffect_PlayShieldAppear = 14041;
inline constexpr int AthenaShieldEffect_PlayShieldDisappear = 14042;

}  // namespace Brask::HotFix::PatchNo
