// The patch numbers of the task chain's trigger rules and volumes and of the behaviour triggers: a
// patch names the operation it replaces by one of these, and they never change once shipped
// (stored patches name them). A new operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The task chain's runner, 10001 to 10019, and its trigger rules, 10021 to 10039.
inline constexpr int TriggerSystem_Start = 10021;
inline constexpr int TriggerSystem_InitialTrigger = 10022;
inline constexpr int TriggerSystem_CheckAndTrigger = 10023;
inline constexpr int TriggerSystem_ManualTrigger = 10024;
inline constexpr int TriggerSystem_PlayTimeline = 10025;
inline constexpr int TriggerSystem_ExecuteEvent = 10026;
inline constexpr int TaskTrigger_OnTriggerEnter = 10027;

// The unit behaviour triggers, 10101 to 10119.
inline constexpr int UnitBehaviourTriggerBase_FixedUpdate = 10101;
inline constexpr int UnitBehaviourTriggerBase_Reset = 10102;
inline constexpr int EnterDistanceTrigger_Start = 10103;
inline constexpr int EnterDistanceTrigger_CheckAndTrigger = 10104;
inline constexpr int EnterDistanceTrigger_OnReset = 10105;
inline constexpr int TargetLostTrigger_Awake = 10106;
inline constexpr int TargetLostTrigger_CheckAndTrigger = 10107;
inline constexpr int TargetLostTrigger_OnFinish = 10108;
inline constexpr int TargetLostTrigger_OnReset = 10109;
inline constexpr int NoneTrigger_Start = 10110;
inline constexpr int NoneTrigger_CheckAndTrigger = 10111;

}  // namespace Brask::HotFix::PatchNo
