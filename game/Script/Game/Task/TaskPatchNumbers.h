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

// The waves and the defence, 11001 to 11019, and their presentation (health bars, the ring, the
// lock marker), 11021 to 11039.
inline constexpr int DefendTask_OnEnter = 11006;
inline constexpr int DefendTask_CompleteTask = 11007;
inline constexpr int DefendTask_OnCompleted = 11008;

}  // namespace Brask::HotFix::PatchNo
