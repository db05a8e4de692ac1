// The patch numbers of the object pools and their manager: a patch names the operation it replaces
// by one of these, and they never change once shipped (stored patches name them). A new operation
// takes a new number in its folder's ranges, which game/HotFix/Runtime/KnownPatchNumbers.h accepts.
// Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Object pools and their manager, 1400 to 1449.
inline constexpr int ObjectPool_Warm = 1401;
inline constexpr int ObjectPool_GetObjectPoolContainerItem = 1402;
inline constexpr int ObjectPool_ReleaseItem = 1403;
inline constexpr int ObjectPool_Count = 1404;
inline constexpr int ObjectPool_CountUsedItems = 1405;
inline constexpr int ObjectPoolManager_WarmPool = 1411;
inline constexpr int ObjectPoolManager_SpawnObject = 1412;
inline constexpr int ObjectPoolManager_ReleaseObject = 1413;
inline constexpr int ObjectPoolManager_InstantiatePrefab = 1414;
inline constexpr int ObjectPoolManager_SetIsLogUsedPoolObject = 1415;
inline constexpr int ObjectPoolManager_PrintUsedPoolObjectStatue = 1416;

}  // namespace Brask::HotFix::PatchNo
