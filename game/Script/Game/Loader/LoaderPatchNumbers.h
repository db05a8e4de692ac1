// The patch numbers of the resource loaders and the bundle loader: a patch names the operation it
// replaces by one of these, and they never change once shipped (stored patches name them). A new
// operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The resource manager, its loaders and the bundle loader, 1450 to 1499.
inline constexpr int GameResourceManager_InitializeLoaders = 1451;
inline constexpr int GameResourceManager_Load = 1452;
inline constexpr int GameResourceManager_LoadAsync = 1453;
inline constexpr int GameResourceManager_Unload = 1454;
inline constexpr int GameResourceManager_ClearCache = 1455;
inline constexpr int ResourcesFolderLoader_Load = 1461;
inline constexpr int ResourcesFolderLoader_LoadAsync = 1462;
inline constexpr int StreamingAssetsLoader_Load = 1463;
inline constexpr int StreamingAssetsLoader_LoadAsync = 1464;
inline constexpr int StreamingAssetsLoader_LoadTextureAsync = 1465;
inline constexpr int StreamingAssetsLoader_LoadAudioAsync = 1466;
inline constexpr int StreamingAssetsLoader_LoadTextAsync = 1467;
inline constexpr int ABManager_LoadAssetBundle = 1471;
inline constexpr int ABManager_LoadAssetBundleAsync = 1472;
inline constexpr int ABManager_LoadResources = 1473;
inline constexpr int ABManager_LoadResourcesAsync = 1474;
inline constexpr int ABManager_UnloadRes = 1475;
inline constexpr int ABManager_ClearAB = 1476;

}  // namespace Brask::HotFix::PatchNo
