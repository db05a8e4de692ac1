// The patch numbers of the managers: the event bus, sounds, timelines, vibration, the resources,
// preloading, the player's progress, the skills and the hate tables: a patch names the operation it
// replaces by one of these, and they never change once shipped (stored patches name them). A new
// operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The event bus.
inline constexpr int EventManager_StartListening = 1101;
// StopListening consults its hook before it looks up the name, so a patch under 1102 also sees
// calls for events that have no listeners.
inline constexpr int EventManager_StopListening = 1102;
// The hook gets the event name but not the data, and is consulted for a raise that nobody listens
// to.
inline constexpr int EventManager_TriggerEvent = 1103;
// One number for a template: AddParameter for an int, a float or an object pointer consults the
// same 1111, so a patch under it has to cope with every value type.
inline constexpr int EventData_AddParameter = 1111;
// Also shared by all instantiations. The hook's result type is the T asked for, so it differs from
// call to call under the same number.
inline constexpr int EventData_GetParameter = 1112;

// Preloading, 1500 to 1549.
inline constexpr int ScenePreloadManager_PreloadSceneResourcesAsync = 1501;
// This class runs from 1501 to 1505; the preloader below starts at 1521, which leaves 1506 to 1520
// unassigned in this list.
inline constexpr int ScenePreloadManager_StopPreloading = 1502;
inline constexpr int ScenePreloadManager_GetPreloadData = 1503;
inline constexpr int ScenePreloadManager_IsScenePreloaded = 1504;
inline constexpr int ScenePreloadManager_ClearPreloadCache = 1505;
// Covers the function that hands out the routine, not the steps inside it: a patch replaces the
// whole warming run or nothing.
inline constexpr int AssetListPreloader_PreloadAllAssets = 1521;

// Sound, timelines, views, vibration, the title video and the display components, 2001 to 2999.
inline constexpr int SoundManager_PlaySoundEffect = 2001;
// The variants of an operation have numbers of their own: 2001 to 2004 are four separate
// operations, and a patch for one does not name the others.
inline constexpr int SoundManager_PlaySoundEffectWithVolume = 2002;
inline constexpr int SoundManager_PlaySoundEffectWithDistance = 2003;
inline constexpr int SoundManager_PlaySoundEffectDirect = 2004;
inline constexpr int SoundManager_PlaySpawnSoundEffect = 2005;
inline constexpr int SoundManager_PlayAmbientSound = 2006;
inline constexpr int SoundManager_StopAmbientSound = 2007;
inline constexpr int SoundManager_SetSoundEffectVolume = 2008;
inline constexpr int SoundManager_LoadVolumeSettings = 2009;
inline constexpr int SoundManager_GetSmartAudioSource = 2010;
inline constexpr int SoundManager_ApplyOverlapPrevention = 2011;
inline constexpr int SoundManager_GetCameraGroundFocusPoint = 2012;
inline constexpr int SoundManager_InitializeSoundManager = 2013;
inline constexpr int SoundManager_CleanupRoutine = 2014;
// Each class in this section starts at a fresh hundred: sounds end at 2014 and timelines begin at
// 2101, so a class can grow without its numbers being split up.
inline constexpr int TimelineManager_InitializeTimelineAssets = 2101;
inline constexpr int TimelineManager_GetTimelineAssetByName = 2102;
inline constexpr int TimelineManager_PlayTimeline = 2103;
inline constexpr int TimelineManager_StopCurrentTimeline = 2104;
inline constexpr int TimelineManager_PauseTimeline = 2105;
inline constexpr int TimelineManager_ResumeTimeline = 2106;
inline constexpr int TimelineManager_PauseCurrentTimeline = 2107;
inline constexpr int TimelineManager_ResumeCurrentTimeline = 2108;
inline constexpr int TimelineManager_StopTimeline = 2109;
inline constexpr int TimelineManager_SetTimelineSpeed = 2110;
inline constexpr int TimelineManager_SeekTimeline = 2111;
inline constexpr int TimelineManager_GetCurrentTimelineName = 2112;
inline constexpr int TimelineManager_GetTimelineProgress = 2113;
inline constexpr int TimelineManager_IsTimelinePlaying = 2114;
inline constexpr int TimelineManager_HasTimeline = 2115;
inline constexpr int TimelineManager_GetTimelineDuration = 2116;
// Timelines end at 2116 and this block starts at 2301, so 2117 to 2300 are unassigned in this
// list.
inline constexpr int VibrationManager_InitializeVibration = 2301;
inline constexpr int VibrationManager_LoadSettings = 2302;
inline constexpr int VibrationManager_Vibrate = 2303;
inline constexpr int VibrationManager_VibratePattern = 2304;
inline constexpr int VibrationManager_Cancel = 2305;
inline constexpr int VibrationManager_VibrateLight = 2306;
inline constexpr int VibrationManager_VibrateMedium = 2307;
inline constexpr int VibrationManager_VibrateHeavy = 2308;
inline constexpr int VibrationManager_VibrateByDamage = 2309;
inline constexpr int VibrationManager_VibrateDoubleHit = 2310;
inline constexpr int VibrationManager_SetVibrationEnabled = 2311;
inline constexpr int VibrationManager_IsVibrationEnabled = 2312;
// Not to be confused with VibrateLight, which is 2306. The numbers are plain ints, so a hook given
// the wrong one of the two still compiles.
inline constexpr int VibrationManager_TriggerLight = 2313;
inline constexpr int VibrationManager_TriggerMedium = 2314;
inline constexpr int VibrationManager_TriggerHeavy = 2315;
inline constexpr int VibrationManager_TriggerByDamage = 2316;

// The resource stock and the player manager, 4201 to 4299.
inline constexpr int ResourceManager_Initial = 4201;
inline constexpr int ResourceManager_GetResourceById = 4202;
inline constexpr int ResourceManager_ChangeResource = 4203;
// Follows the last ResourceManager number without a gap. A new ResourceManager operation therefore
// cannot continue at 4204; it has to take a number after 4223, up to 4299.
inline constexpr int PlayerManager_Awake = 4204;
inline constexpr int PlayerManager_SetHummerLv = 4205;
inline constexpr int PlayerManager_SetWeaponLv = 4206;
inline constexpr int PlayerManager_SetAthenaLevel = 4207;
inline constexpr int PlayerManager_SetStartTimeLine = 4208;
inline constexpr int PlayerManager_SetDestoryResource = 4209;
inline constexpr int PlayerManager_IsHummerLvMax = 4210;
inline constexpr int PlayerManager_IsWeaponLvMax = 4211;
inline constexpr int PlayerManager_AthenaLevelUp = 4212;
inline constexpr int PlayerManager_AddResourceMax = 4213;
inline constexpr int PlayerManager_IsDebugMode = 4214;
inline constexpr int PlayerManager_GetBaseInfo = 4215;
inline constexpr int PlayerManager_FormatNumber = 4216;
inline constexpr int PlayerManager_DebugUnlockCritSkill = 4217;
// The three rate operations take 4218 to 4220 in the order 100, 50, 0; the number carries no rate,
// it is just an identifier.
inline constexpr int PlayerManager_DebugSetCritRate100 = 4218;
inline constexpr int PlayerManager_DebugSetCritRate50 = 4219;
inline constexpr int PlayerManager_DebugSetCritRate0 = 4220;
inline constexpr int PlayerManager_DebugCheckCritRate = 4221;
inline constexpr int PlayerManager_DebugTestCritSound = 4222;
// The highest number of this section so far; the next one unassigned here is 4224.
inline constexpr int PlayerManager_DebugCheckCritSoundCooldown = 4223;

// The skill manager, the skill effects and their factory, 4301 to 4399.
inline constexpr int SkillManager_Awake = 4301;
inline constexpr int SkillManager_GetSkillState = 4302;
inline constexpr int SkillManager_IsSkillUnlocked = 4303;
inline constexpr int SkillManager_IsSkillActive = 4304;
inline constexpr int SkillManager_GetActiveSkill = 4305;
inline constexpr int SkillManager_GetUnlockedSkills = 4306;
inline constexpr int SkillManager_GetActiveSkills = 4307;
inline constexpr int SkillManager_UnlockSkill = 4308;
inline constexpr int SkillManager_ActivateSkill = 4309;
inline constexpr int SkillManager_DeactivateSkill = 4310;
inline constexpr int SkillManager_CheckAndUnlockSkills = 4311;
inline constexpr int SkillManager_OnAthenaStatueUpgraded = 4312;
// Ends the run that began at 4301; 4314 to 4399 are still unassigned in this list.
inline constexpr int SkillManager_OnDestroy = 4313;

// The hate system manager, 6301 to 6399.
inline constexpr int HateSystemManager_InitializeManager = 6301;
// Consulted at every refresh, so both from Start and from every 60th frame in Update.
inline constexpr int HateSystemManager_RefreshHateSystemsList = 6302;
// The threshold, interval and configuration setters (6304, 6305 and 6312) all call this operation,
// so a patch here changes how their settings reach the tables.
inline constexpr int HateSystemManager_ApplyGlobalConfigToAll = 6303;
inline constexpr int HateSystemManager_SetGlobalHateThreshold = 6304;
inline constexpr int HateSystemManager_SetGlobalDecayInterval = 6305;
inline constexpr int HateSystemManager_SetAllHateSystemsEnabled = 6306;
// PrintAllHateSystemInfo gets its text from this operation, so a patch here alters the printed
// report as well.
inline constexpr int HateSystemManager_GetHateSystemStatistics = 6307;
inline constexpr int HateSystemManager_GetAllHateSystemDetails = 6308;
inline constexpr int HateSystemManager_PrintAllHateSystemInfo = 6309;
inline constexpr int HateSystemManager_ClearAllHateRecords = 6310;
inline constexpr int HateSystemManager_TestHateSystem = 6311;
// The hook gets no arguments and comes before the null test, so a patch is consulted for a null
// configuration too.
inline constexpr int HateSystemManager_SetGlobalConfig = 6312;

}  // namespace Brask::HotFix::PatchNo
