// The patch numbers of the scene's preload list (ScenePreloadData, on a floor below the rest of the
// folder): a patch names the operation it replaces by one of these, and they never change once
// shipped (stored patches name them). Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Preloading, 1500 to 1549.
inline constexpr int ScenePreloadData_TotalAssetCount = 1511;
inline constexpr int ScenePreloadData_GetPrefabWarmCount = 1512;
inline constexpr int ScenePreloadData_Validate = 1513;
inline constexpr int ScenePreloadData_UpdateStatistics = 1514;

}  // namespace Brask::HotFix::PatchNo
