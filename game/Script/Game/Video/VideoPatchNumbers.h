// The patch numbers of the title video and its resources: a patch names the operation it replaces
// by one of these, and they never change once shipped (stored patches name them). A new operation
// takes a new number in its folder's ranges, which game/HotFix/Runtime/KnownPatchNumbers.h accepts.
// Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Sound, timelines, views, vibration, the title video and the display components, 2001 to 2999.
inline constexpr int LoginVideoBackground_Play = 2401;
inline constexpr int LoginVideoBackground_Pause = 2402;
inline constexpr int LoginVideoBackground_Stop = 2403;
inline constexpr int LoginVideoBackground_SetVolume = 2404;
inline constexpr int LoginVideoBackground_SetMute = 2405;
inline constexpr int VideoResourceManager_GetVideoPlayer = 2421;
inline constexpr int VideoResourceManager_PreloadVideo = 2422;
inline constexpr int VideoResourceManager_ReleaseVideo = 2423;
inline constexpr int VideoResourceManager_DownloadVideo = 2424;
inline constexpr int VideoResourceManager_GetRenderTexture = 2425;
inline constexpr int VideoResourceManager_ReturnRenderTexture = 2426;
inline constexpr int VideoResourceManager_ClearAll = 2427;
inline constexpr int VideoResourceManager_GetVideoSettings = 2428;
inline constexpr int VideoResourceManager_SetVideoSettings = 2429;
inline constexpr int VideoSettings_GetVideoConfigById = 2441;
inline constexpr int VideoSettings_GetVideoConfigByScene = 2442;
inline constexpr int VideoConfig_GetVideoPath = 2443;
inline constexpr int VideoConfig_IsVideoExists = 2444;
inline constexpr int VideoConfig_GetRenderTextureSize = 2445;

}  // namespace Brask::HotFix::PatchNo
