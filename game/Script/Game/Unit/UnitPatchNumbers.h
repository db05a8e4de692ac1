// The patch numbers of the units, their behaviours and their states: a patch names the operation it
// replaces by one of these, and they never change once shipped (stored patches name them). A new
// operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Units, stats, the health bar and the damage numbers, 3101 to 3199.
inline constexpr int Unit_ID = 3101;
// Reading and setting the id are numbered apart, so a patch can replace one and leave the other as
// it is.
inline constexpr int Unit_SetID = 3102;
inline constexpr int Unit_Behaviour = 3103;
// Unit::Bind writes the behaviour handle directly, so the binding made in Awake passes through
// neither this operation nor Unit_Behaviour.
inline constexpr int Unit_SetBehaviour = 3104;
// Stands for the whole of Unit::Awake. Bind and LoadDamageTemplates have no number, so a patch of
// Awake takes over the aim point, the templates and the binding together.
inline constexpr int Unit_Awake = 3105;
// Covers both the critical and the normal path, since ShowNormalDamage and CopyAtUnit are private
// helpers without numbers.
inline constexpr int Unit_ShowDamage = 3106;
// The jump from 3106 to 3111 starts a new group. 3107 to 3110 are unused here, which leaves room
// for further Unit operations beside their own kind.
inline constexpr int Attribute_SetCrit = 3111;
inline constexpr int Attribute_TakeDamage = 3112;
inline constexpr int Attribute_ReLife = 3113;
// The other HealthBar operations are numbered from 11021, at the end of this header, so look in
// both places before adding one.
inline constexpr int HealthBar_ChangeHp = 3121;

// The behaviours and the attack ring, 3201 to 3299.
inline constexpr int Behaviour_ChangeState = 3201;
// PlayerBehaviour and EnemyBehaviour number their own ChangeState and ChangeBaseState, at 3221,
// 3222, 3231 and 3232. A patch stored under 3201 or 3202 names the Behaviour operation, not those.
inline constexpr int Behaviour_ChangeBaseState = 3202;
inline constexpr int Behaviour_Unit = 3203;
inline constexpr int Behaviour_SetUnit = 3204;
inline constexpr int Behaviour_IsLife = 3205;
// Init is numbered once per class and in different ranges: 3206 here, 5001 for PlayerBehaviour,
// 6001 for EnemyBehaviour, 7101 for ResourceBehavicour and 9041 for AthenaBehaviour. Choose by the
// class whose body is to be replaced.
inline constexpr int Behaviour_Init = 3206;
inline constexpr int Behaviour_Awake = 3207;
// The same question has separate numbers for EnemyBehaviour (6018) and ResourceBehavicour (7102).
inline constexpr int Behaviour_IsHittable = 3208;
inline constexpr int Behaviour_Update = 3209;
inline constexpr int Behaviour_GetNearestEnemy = 3210;
inline constexpr int Behaviour_PlaySoundEffect = 3211;
inline constexpr int Behaviour_PlaySoundEffectWithDistance = 3212;
// From here to 3262 each behaviour class starts at a fresh ten plus one: 3221, 3231, 3241, 3251,
// 3261. Keep to that step so that a class can grow without running into the next.
inline constexpr int PlayerBehaviour_ChangeState = 3221;
inline constexpr int PlayerBehaviour_ChangeBaseState = 3222;
inline constexpr int PlayerBehaviour_HideToolCollider = 3223;
inline constexpr int PlayerBehaviour_ForceResetCollectionState = 3224;
inline constexpr int PlayerBehaviour_OnHitFeedback = 3225;
inline constexpr int PlayerBehaviour_PlayHurtSound = 3226;
// OnDie has no number under Behaviour itself. It is numbered for five classes, at 3227, 3235,
// 3241, 3251 and 3262, so changing it for all of them takes five patches.
inline constexpr int PlayerBehaviour_OnDie = 3227;
inline constexpr int EnemyBehaviour_ChangeState = 3231;
inline constexpr int EnemyBehaviour_ChangeBaseState = 3232;
inline constexpr int EnemyBehaviour_OnHitFeedback = 3233;
inline constexpr int EnemyBehaviour_ProcessHateFromAttack = 3234;
inline constexpr int EnemyBehaviour_OnDie = 3235;
inline constexpr int NpcBehaviour_OnDie = 3241;
inline constexpr int AthenaBehaviour_OnDie = 3251;
inline constexpr int ResourceBehavicour_OnHit = 3261;
inline constexpr int ResourceBehavicour_OnDie = 3262;
// AttackAuraComponent is spread over three ranges: 3271 and 3272 here, 5108 to 5110, and 11024.
inline constexpr int AttackAuraComponent_ShowAura = 3271;
inline constexpr int AttackAuraComponent_HideAura = 3272;

// The state factory and the unit states, 3301 to 3399.
inline constexpr int StateFactory_CreateState = 3301;
inline constexpr int NoneState_OnEnter = 3311;
// Entering and leaving a state are separate operations. IdleState has a number for OnEnter alone,
// while RunState and AttackState have one for each side.
inline constexpr int IdleState_OnEnter = 3312;
inline constexpr int RunState_OnEnter = 3313;
inline constexpr int RunState_OnExit = 3314;
inline constexpr int AttackState_OnEnter = 3315;
inline constexpr int AttackState_OnExit = 3316;
inline constexpr int HitState_OnEnter = 3317;
// Further states are not continued here: the harvest states start at 7001, and those of the
// villagers and the statue at 9001.
inline constexpr int DeadState_OnEnter = 3318;

// Harvesting: the harvest states, the hero's harvest side and the hammer, 7001 to 7099.
inline constexpr int CollectState_OnEnter = 7001;
inline constexpr int CollectState_OnExit = 7002;
inline constexpr int UnCollectState_OnEnter = 7003;
inline constexpr int UnCollectState_OnExit = 7004;
// PlayerBehaviour operations go by topic, not by class: its harvest side runs from 7005 to 7016,
// its battle side from 5001 to 5020, and a few more stand at 3221 to 3227.
inline constexpr int PlayerBehaviour_UpdateResourceDetection = 7005;
inline constexpr int PlayerBehaviour_TriggerCollectionCheck = 7006;
inline constexpr int PlayerBehaviour_CheckForCollectionAfterStop = 7007;
inline constexpr int PlayerBehaviour_StartCollectingResource = 7008;
inline constexpr int PlayerBehaviour_OpenToolCollider = 7009;
inline constexpr int PlayerBehaviour_AnimationEvent_CollectEnd = 7010;
inline constexpr int PlayerBehaviour_ApplyDamage = 7011;
inline constexpr int PlayerBehaviour_CreateCollectionAOEDamage = 7012;
inline constexpr int PlayerBehaviour_PlayUncollectSound = 7013;
inline constexpr int PlayerBehaviour_AnimationEvent_UnCollectEnd = 7014;
inline constexpr int PlayerBehaviour_CheckCollectStateExit = 7015;
inline constexpr int PlayerBehaviour_ExitCollectState = 7016;
// The one Tool operation numbered here. HummerLv, Damage and OnTriggerEnter have no entry in this
// header.
inline constexpr int Tool_PlayHitEffect = 7017;

// The harvestable resources and the area damage, 7101 to 7199.
inline constexpr int ResourceBehavicour_Init = 7101;
inline constexpr int ResourceBehavicour_IsHittable = 7102;

// The hero in battle: its behaviour's targeting, throw, knockback, camera and sounds, 5001 to 5099.
inline constexpr int PlayerBehaviour_Init = 5001;
// The ranges do not stand in numeric order: the 5001 block follows the 7101 block. Search the
// whole header for a number before taking it, because two constants with the same value compile
// without complaint.
inline constexpr int PlayerBehaviour_ForcePosition = 5002;
inline constexpr int PlayerBehaviour_FixedUpdate = 5003;
inline constexpr int PlayerBehaviour_UpdateTargeting = 5004;
inline constexpr int PlayerBehaviour_CheckStateConsistency = 5005;
inline constexpr int PlayerBehaviour_ShootBegin = 5006;
// ShootBegin (5006) and ShootStart (5007) are different operations with similar names. Both are
// plain ints, so the compiler cannot tell when one is used for the other.
inline constexpr int PlayerBehaviour_ShootStart = 5007;
inline constexpr int PlayerBehaviour_ShootEnd = 5008;
inline constexpr int PlayerBehaviour_ApplyKnockback = 5009;
inline constexpr int PlayerBehaviour_SetAttackFov = 5010;
inline constexpr int PlayerBehaviour_SetAttackOffset = 5011;
inline constexpr int PlayerBehaviour_SetAttackTrackedOffset = 5012;
inline constexpr int PlayerBehaviour_ShouldStartCameraReset = 5013;
inline constexpr int PlayerBehaviour_PlayCriticalHitSound = 5014;
inline constexpr int PlayerBehaviour_PlayFootstepSound = 5015;
inline constexpr int PlayerBehaviour_PlayWeaponSwingClipByIndex = 5016;
inline constexpr int PlayerBehaviour_PlayShoutClipByIndex = 5017;
inline constexpr int PlayerBehaviour_PlayThrowVoiceSound = 5018;
inline constexpr int PlayerBehaviour_PlaySkillAttackSound = 5019;
inline constexpr int PlayerBehaviour_PlayShootSound = 5020;

// The hero's sensors, its ring, the enemies' lock marker and the hit flash, 5101 to 5199.
inline constexpr int PlayerBattleTrigger_Awake = 5101;
inline constexpr int PlayerBattleTrigger_SetRadius = 5102;
inline constexpr int PlayerBattleTrigger_SetDetectionInterval = 5103;
inline constexpr int PlayerBattleTrigger_PerformEnemyDetection = 5104;
inline constexpr int PlayerBattleTrigger_IsEnemyValid = 5105;
inline constexpr int PlayerBattleTrigger_OnEnemyInRange = 5106;
inline constexpr int PlayerBattleTrigger_OnEnemyOutRange = 5107;
inline constexpr int AttackAuraComponent_Init = 5108;
inline constexpr int AttackAuraComponent_UpdateRotation = 5109;
inline constexpr int AttackAuraComponent_TriggerHitScale = 5110;
// An EnemyBehaviour operation inside the hero's range. EnemyLockedHintComponent has a
// ShowLockedHint too, under 6122.
inline constexpr int EnemyBehaviour_ShowLockedHint = 5111;
inline constexpr int HitFeedback_Play = 5112;

// The enemies: their behaviour, 6001 to 6099.
inline constexpr int EnemyBehaviour_Init = 6001;
inline constexpr int EnemyBehaviour_SetSkipSpawnAnimation = 6002;
inline constexpr int EnemyBehaviour_SetMonsterBaseAttributes = 6003;
inline constexpr int EnemyBehaviour_SetMonsterProperties = 6004;
inline constexpr int EnemyBehaviour_SetMonsterCompleteAttributes = 6005;
inline constexpr int EnemyBehaviour_MoveToTarget = 6006;
inline constexpr int EnemyBehaviour_StopMovement = 6007;
inline constexpr int EnemyBehaviour_SetMovementSpeed = 6008;
inline constexpr int EnemyBehaviour_CanMove = 6009;
inline constexpr int EnemyBehaviour_GetCurrentMovementSpeed = 6010;
inline constexpr int EnemyBehaviour_UpdateAnimationMoveSpeed = 6011;
inline constexpr int EnemyBehaviour_RotateTowardsTarget = 6012;
inline constexpr int EnemyBehaviour_SetCurrentTarget = 6013;
inline constexpr int EnemyBehaviour_IsValidTarget = 6014;
inline constexpr int EnemyBehaviour_OnTargetChanged = 6015;
inline constexpr int EnemyBehaviour_ClearCurrentTarget = 6016;
inline constexpr int EnemyBehaviour_GetValidCurrentTarget = 6017;
inline constexpr int EnemyBehaviour_IsHittable = 6018;
inline constexpr int EnemyBehaviour_OnGetUp = 6019;
inline constexpr int EnemyBehaviour_ForceResetAttackState = 6020;
inline constexpr int EnemyBehaviour_ValidateAttackState = 6021;
inline constexpr int EnemyBehaviour_GetSoundVolumeByDistance = 6022;
inline constexpr int EnemyBehaviour_CleanupAttackDamageEffects = 6023;
inline constexpr int EnemyBehaviour_OnAttackSwing = 6024;
inline constexpr int EnemyBehaviour_OnFootstep = 6025;
inline constexpr int EnemyBehaviour_OnAttackDamage = 6026;
// Three names here have near twins under HateSystem: InitializeHateSystem is 6027 here and 6109
// there, the config setter 6030 and 6110, the enabling one 6031 and 6111.
inline constexpr int EnemyBehaviour_InitializeHateSystem = 6027;
inline constexpr int EnemyBehaviour_UpdateTargetFromHateSystem = 6028;
inline constexpr int EnemyBehaviour_OnHateTargetChanged = 6029;
inline constexpr int EnemyBehaviour_SetHateSystemConfig = 6030;
inline constexpr int EnemyBehaviour_SetHateSystemEnabled = 6031;
// Appended at the end, not placed beside related names, so that the numbers before it stay as they
// are. The next one in this block would be 6033.
inline constexpr int EnemyBehaviour_Update = 6032;

// The hate tables and the enemies' lock marker, 6101 to 6199.
inline constexpr int HateSystem_AddHate = 6101;
inline constexpr int HateSystem_ShouldSwitchTarget = 6102;
inline constexpr int HateSystem_SwitchToTarget = 6103;
inline constexpr int HateSystem_GetHighestHateAttacker = 6104;
inline constexpr int HateSystem_UpdateCurrentHateTarget = 6105;
inline constexpr int HateSystem_ReduceHate = 6106;
inline constexpr int HateSystem_ClearHate = 6107;
inline constexpr int HateSystem_ClearAllHate = 6108;
inline constexpr int HateSystem_InitializeHateSystem = 6109;
inline constexpr int HateSystem_SetConfig = 6110;
inline constexpr int HateSystem_SetEnabled = 6111;
inline constexpr int HateSystem_StartDecayCoroutine = 6112;
inline constexpr int HateSystem_StopDecayCoroutine = 6113;
inline constexpr int HateSystem_GetHateStatistics = 6114;
inline constexpr int HateSystem_PrintHateInfo = 6115;
// Starts a new ten after HateSystem ends at 6115, which leaves 6116 to 6120 unused between the two
// classes.
inline constexpr int EnemyLockedHintComponent_Init = 6121;
inline constexpr int EnemyLockedHintComponent_ShowLockedHint = 6122;

// The hero's movement control, 8301 to 8399.
inline constexpr int ControlMoveDirection_Start = 8301;
inline constexpr int ControlMoveDirection_GetMoveDirection = 8302;
inline constexpr int ControlMoveDirection_Update = 8303;
inline constexpr int ControlMoveDirection_MoveAndRotate = 8304;

// The villagers, the statue and the enemies' special attacks, 9001 to 9399.
// Their states, 9001 to 9019.
inline constexpr int BeAttackState_OnEnter = 9001;
// The 9001 to 9399 span is cut into small blocks. This one has 9009 to 9019 left before the
// villager's own numbers begin at 9021.
inline constexpr int RescueState_OnEnter = 9002;
inline constexpr int NavPathState_OnEnter = 9003;
inline constexpr int NavPathState_OnUpdate = 9004;
inline constexpr int NavPathState_OnExit = 9005;
inline constexpr int PrayState_OnEnter = 9006;
inline constexpr int AthenaDefendState_OnEnter = 9007;
inline constexpr int AthenaDefendState_OnExit = 9008;

// The villager, 9021 to 9039.
inline constexpr int NpcBehaviour_Start = 9021;
inline constexpr int NpcBehaviour_FixedUpdate = 9022;
inline constexpr int NpcBehaviour_OnRescue = 9023;
inline constexpr int NpcBehaviour_ShowBubbleTip = 9024;
inline constexpr int NpcBehaviour_RemoveArrowIfNotBeAttack = 9025;
inline constexpr int NpcBehaviour_TriggerRescueTask = 9026;

// The statue and the hero's area unlock, 9041 to 9059.
inline constexpr int AthenaBehaviour_Init = 9041;
inline constexpr int AthenaBehaviour_LoadAthenaStats = 9042;
inline constexpr int AthenaBehaviour_EnterDefendState = 9043;
inline constexpr int AthenaBehaviour_ExitDefendState = 9044;
inline constexpr int AthenaBehaviour_ReStartAthenaDefend = 9045;
inline constexpr int AthenaBehaviour_FixedUpdate = 9046;
inline constexpr int AthenaBehaviour_PerformAttack = 9047;
inline constexpr int AthenaBehaviour_OnHit = 9048;
inline constexpr int AthenaBehaviour_PlayShieldHealCelebrationAnimation = 9049;
// Continues the statue's count although it belongs to another class: the block is shared, so the
// next number for either is 9051.
inline constexpr int AreaUnlock_SetNavArea = 9050;

// The Giant's smash and its volume, 9101 to 9129.
inline constexpr int EnemyBehaviour_OnSmashDamage = 9101;
// These three EnemyBehaviour operations share one run with GiantSmashCollider, which takes over at
// 9104.
inline constexpr int EnemyBehaviour_OnSmashRotationLock = 9102;
inline constexpr int EnemyBehaviour_OnSmashRotationUnlock = 9103;
inline constexpr int GiantSmashCollider_Initialize = 9104;
inline constexpr int GiantSmashCollider_ActivateCollider = 9105;
inline constexpr int GiantSmashCollider_DeactivateCollider = 9106;
inline constexpr int GiantSmashCollider_PlayGroundEffect = 9107;
inline constexpr int GiantSmashCollider_ApplyDamageAndKnockback = 9108;
inline constexpr int GiantSmashCollider_PlayHitEffect = 9109;
inline constexpr int GiantSmashCollider_PlayHitSound = 9110;

// The Mage's distance keeping and casting, 9131 to 9149.
inline constexpr int EnemyBehaviour_HandleMageBehavior = 9131;
inline constexpr int EnemyBehaviour_HandleMageRetreat = 9132;
inline constexpr int EnemyBehaviour_HandleMageAttack = 9133;
inline constexpr int EnemyBehaviour_HandleMageApproach = 9134;
inline constexpr int EnemyBehaviour_HandleMageIdle = 9135;
inline constexpr int EnemyBehaviour_OnCastStart = 9136;
// EnemyBehaviour numbers lie in five ranges, starting at 3231, 5111, 6001, 9101 and 9131. Search
// by the class name to find them all.
inline constexpr int EnemyBehaviour_LaunchMageProjectile = 9137;

// The waves and the defence, 11001 to 11019, and their presentation (health bars, the ring, the
// lock marker), 11021 to 11039.
inline constexpr int HealthBar_TriggerChase = 11021;
inline constexpr int HealthBar_TriggerFade = 11022;
inline constexpr int HealthBar_InitialRotation = 11023;
inline constexpr int AttackAuraComponent_SyncScaleWithPlayerAttackDistance = 11024;
// UtilPatchNumbers.h adds to this same namespace, so a constant's name has to be unique across
// both headers: a source including both would not compile with one name defined twice.
inline constexpr int EnemyLockedHintComponent_UpdateRotation = 11025;

}  // namespace Brask::HotFix::PatchNo
