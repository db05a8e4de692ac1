// The patch numbers of the game utilities: a patch names the operation it replaces by one of these,
// and they never change once shipped (stored patches name them). A new operation takes a new number
// in its folder's ranges, which game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Game utilities, 1550 to 1599.
inline constexpr int GameUtil_GetLanguageByKey = 1551;
inline constexpr int GameUtil_GetPrefab = 1552;
inline constexpr int GameUtil_LoadSprite = 1553;
inline constexpr int GameUtil_ConvertSecondsToTimeFormat = 1554;
inline constexpr int GameUtil_GetMaxAthenaLevelFromBuildingTable = 1555;
inline constexpr int GameUtil_GetAthenaBuildingTable = 1556;

}  // namespace Brask::HotFix::PatchNo
