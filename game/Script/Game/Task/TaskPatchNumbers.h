// The patch numbers of the task chain, its tasks and their inputs: a patch names the operation it
// replaces by one of these, and they never change once shipped (stored patches name them). A new
// operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The task chain's runner, 10001 to 10019, and its trigger rules, 10021 to 10039.
inline constexpr int TaskManger_InitializeTasks = 10001;
inline constexpr int TaskManger_ActivateCurrentTask = 10002;
inline constexpr int TaskManger_CheckTaskCondition = 10003;
inline constexpr int TaskManger_CompleteCurrentTask = 10004;
inline constexpr int TaskManger_UpdateTaskProgress = 10005;
inline constexpr int TaskManger_ShowTaskArrow = 10006;
inline constexpr int TaskManger_HideTaskArrow = 10007;

// The task objectives, 10041 to 10099: the base's steps, then each type's own (every one gets the
// task's row id first).
inline constexpr int BaseTask_SetIsFinished = 10041;
inline constexpr int BaseTask_OnCompleted = 10042;
inline constexpr int BaseTask_Update = 10043;
inline constexpr int DestroyTask_TriggerCondition = 10044;
inline constexpr int UpgradeTask_TriggerCondition = 10045;
inline constexpr int UpgradeTask_Update = 10046;
inline constexpr int ExploreTask_TriggerCondition = 10047;
inline constexpr int DeliverTask_TriggerCondition = 10048;
inline constexpr int FinishTask_TriggerCondition = 10049;
inline constexpr int CollectTask_TriggerCondition = 10050;
inline constexpr int CollectTask_OnEnter = 10051;
inline constexpr int RescueVillagerTask_TriggerCondition = 10052;
inline constexpr int RepairTask_TriggerCondition = 10053;
inline constexpr int RepairTask_OnEnter = 10054;
inline constexpr int RepairTask_Update = 10055;
inline constexpr int ActivateTask_TriggerCondition = 10056;
inline constexpr int ActivateTask_OnEnter = 10057;
inline constexpr int ActivateTask_OnCompleted = 10058;
inline constexpr int WeaponUpgradeTask_TriggerCondition = 10059;
inline constexpr int WeaponUpgradeTask_Update = 10060;
inline constexpr int ExchangeTask_TriggerCondition = 10061;
inline constexpr int PrayTask_TriggerCondition = 10062;
inline constexpr int PrayTask_OnEnter = 10063;
inline constexpr int PrayTask_OnCompleted = 10064;
inline constexpr int AthenaUpgradeTask_TriggerCondition = 10065;
inline constexpr int AthenaUpgradeTask_Update = 10066;
inline constexpr int GemsTask_TriggerCondition = 10067;

// The waves and the defence, 11001 to 11019, and their presentation (health bars, the ring, the
// lock marker), 11021 to 11039.
inline constexpr int DefendTask_OnEnter = 11006;
inline constexpr int DefendTask_CompleteTask = 11007;
inline constexpr int DefendTask_OnCompleted = 11008;

}  // namespace Brask::HotFix::PatchNo
