// The patch numbers of the test scripts: a patch names the operation it replaces by one of these,
// and they never change once shipped (stored patches name them). A new operation takes a new number
// in its folder's ranges, which game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Sound, timelines, views, vibration, the title video and the display components, 2001 to 2999.
inline constexpr int RagdollEnabler_EnableRagdoll = 2501;
inline constexpr int RagdollEnabler_EnableAnimator = 2502;
inline constexpr int RagdollRuntimeGUI_Explode = 2503;
inline constexpr int RuntimeStatsDisplay_UpdateStats = 2504;

}  // namespace Brask::HotFix::PatchNo
