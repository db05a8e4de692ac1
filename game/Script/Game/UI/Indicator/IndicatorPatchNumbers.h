// The patch numbers of the HUD's off-screen indicators: a patch names the operation it replaces by
// one of these, and they never change once shipped (stored patches name them). A new operation
// takes a new number in its folder's ranges, which game/HotFix/Runtime/KnownPatchNumbers.h accepts.
// Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The hit visuals and the off-screen indicators, 12001 to 12399.
inline constexpr int EnemyEdgeIndicatorSystem_UpdateIndicators = 12011;
inline constexpr int EnemyEdgeIndicatorSystem_ShouldExcludeEnemy = 12012;
inline constexpr int NpcRescueIndicatorSystem_UpdateIndicators = 12021;
inline constexpr int NpcRescueIndicatorSystem_ShouldExcludeNpc = 12022;
inline constexpr int EnemyEdgeIndicator_UpdateIndicator = 12031;
inline constexpr int NpcRescueIndicator_UpdateIndicator = 12041;

}  // namespace Brask::HotFix::PatchNo
