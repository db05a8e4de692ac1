// The patch numbers of the world markers (the guide arrow, the speech bubble): a patch names the
// operation it replaces by one of these, and they never change once shipped (stored patches name
// them). A new operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Navigation guidance and its arrows, 7201 to 7299.
inline constexpr int NavigationArrow_StartMove = 7209;
inline constexpr int NavigationArrow_ResetArrow = 7210;

// The bubble, the rescue, cut-in and defeat views and the wave spawner they use, 9061 to 9099.
inline constexpr int BubbleTip_SetVisible = 9061;
inline constexpr int BubbleTip_StopBlink = 9062;

// The story presentation: bubbles and hand tips, the dialogue, the cut-in and the small screens,
// 15001 to 15399.
inline constexpr int BubbleTip_SetText = 15001;
inline constexpr int BubbleTip_StartBlink = 15002;

}  // namespace Brask::HotFix::PatchNo
