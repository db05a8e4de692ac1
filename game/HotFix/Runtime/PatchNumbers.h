// The patch numbers of the game's patchable operations: a patch names the operation it replaces by
// one of these, and they never change once shipped (a patch built for one game version must keep
// meaning the same operation). New operations take new numbers. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Scene singletons (the base's static operations; one number each, whatever the manager type).
inline constexpr int SingletonMonoBehaviour_I = 1001;
// A registration is keyed by the number alone. A patch on 1002 therefore answers that hook for
// whichever manager type reached it, and it can tell them apart only by the arguments the hook
// passes, if at all.
inline constexpr int SingletonMonoBehaviour_GetOrCreateInstance = 1002;
inline constexpr int SingletonMonoBehaviour_CleanInstance = 1003;

// The event bus.
inline constexpr int EventManager_StartListening = 1101;
// Groups leave gaps between them: after 1103 the next constant is 1111. IsKnown follows the same
// shape, so 1104 to 1110 are refused by a load with checkNew set. A new constant and the range
// that admits it have to be added together.
inline constexpr int EventManager_StopListening = 1102;
inline constexpr int EventManager_TriggerEvent = 1103;
inline constexpr int EventData_AddParameter = 1111;
inline constexpr int EventData_GetParameter = 1112;

// The table holder and the sheet form.
inline constexpr int GameData_InitTables = 1201;
// 1201 and 1202 are two separate equality tests in IsKnown's last return, not a range, so a third
// number here needs its own term there.
inline constexpr int ExcelMediumData_GetAllRowItemDicList = 1202;

// Cell-text parsing, 1300 to 1399.
inline constexpr int StringUtility_StringToInt = 1301;
// Where a hook names a narrow integer as its RESULT, the answer is checked for fit before the
// cast. For an unsigned 8-bit result 255 is taken, while 256 and -1 are reported as wrong and the
// operation's own body runs; nothing is wrapped or clamped.
inline constexpr int StringUtility_StringToByte = 1302;
// A floating-point result accepts both of Lua's number kinds, so a patch may return 2 or 2.5. An
// integer result accepts a double only when it is whole: 6 / 2 is 3.0 in Lua and becomes 3,
// whereas 7 / 2 is 3.5 and is refused.
inline constexpr int StringUtility_StringToFloat = 1303;
// Where the RESULT is bool, the patch has to return true or false. Lua treats 1 as true in a
// condition, but here it arrives as a 64-bit integer, is not converted, and the operation's own
// body runs after an error line.
inline constexpr int StringUtility_StringToBool = 1304;
// Enumerations cross as plain numbers in both directions. The answer is checked against the
// underlying integer type and then cast, without a look at the enumerators, so a patch that
// returns 9 for an enumeration with three names produces the value 9.
inline constexpr int StringUtility_StringToEnum = 1305;
// PatchHook::ResultAs has no branch for structures or containers. Where a hook names such a type
// as its RESULT, whatever the patch returns counts as a wrong result: the patch has run, one error
// line is written, and the operation's own body still decides the outcome.
inline constexpr int StringUtility_StringToVector2 = 1306;
inline constexpr int StringUtility_StringToVector3 = 1307;
inline constexpr int StringUtility_StringToVector2Int = 1308;
inline constexpr int StringUtility_StringToVector3Int = 1309;
inline constexpr int StringUtility_StringToColor = 1310;
inline constexpr int StringUtility_StringToColor32 = 1311;
inline constexpr int StringUtility_StringToStringArray = 1312;
inline constexpr int StringUtility_StringToIntArray = 1313;
inline constexpr int StringUtility_StringToFloatArray = 1314;
inline constexpr int StringUtility_StringToBoolArray = 1315;
inline constexpr int StringUtility_StringToEnumArray = 1316;
inline constexpr int StringUtility_StringToVector2Array = 1317;
inline constexpr int StringUtility_StringToVector3Array = 1318;
inline constexpr int StringUtility_StringToVector2IntArray = 1319;
inline constexpr int StringUtility_StringToVector3IntArray = 1320;
inline constexpr int StringUtility_StringToColorArray = 1321;
inline constexpr int StringUtility_StringToColor32Array = 1322;
// The 2D series cannot be worked out from the plain array series by adding a constant, since it
// has no enumeration entry. The int forms are 1313 and 1324, a distance of 11; the Vector2 forms
// are 1317 and 1327, a distance of 10. Look each number up by name.
inline constexpr int StringUtility_StringToStringArray2D = 1323;
inline constexpr int StringUtility_StringToIntArray2D = 1324;
inline constexpr int StringUtility_StringToFloatArray2D = 1325;
inline constexpr int StringUtility_StringToBoolArray2D = 1326;
inline constexpr int StringUtility_StringToVector2Array2D = 1327;
inline constexpr int StringUtility_StringToVector3Array2D = 1328;
inline constexpr int StringUtility_StringToVector2IntArray2D = 1329;
inline constexpr int StringUtility_StringToVector3IntArray2D = 1330;
inline constexpr int StringUtility_StringToColorArray2D = 1331;
inline constexpr int StringUtility_StringToColor32Array2D = 1332;
inline constexpr int StringUtility_AddColor = 1333;
inline constexpr int StringUtility_AbbrevStringWithinLength = 1334;
// Where the RESULT is a std::string, the patch has to return a Lua string. A number is not turned
// into text: 12 is refused and "12" is taken. The length travels with the text, so zero bytes
// inside it survive the crossing.
inline constexpr int StringUtility_GetRandomString = 1335;
inline constexpr int StringUtility_Join = 1336;
inline constexpr int StringUtility_ToDBC = 1337;
inline constexpr int StringUtility_Asc = 1338;
inline constexpr int StringUtility_Chr = 1339;
inline constexpr int StringUtility_FilterEmoji = 1340;
inline constexpr int StringUtility_IsFilterEmoji = 1341;
inline constexpr int StringUtility_GetValuesWithoutPrefix = 1342;
// The cell-text numbers run from 1301 to here without a gap, and IsKnown admits them with one
// range. The next one, 1344, needs the upper end of that range raised as well.
inline constexpr int StringUtility_Get3Segment = 1343;

// Object pools and their manager, 1400 to 1449.
inline constexpr int ObjectPool_Warm = 1401;
inline constexpr int ObjectPool_GetObjectPoolContainerItem = 1402;
// Hooks that return nothing go through CallVoid, which counts nil, booleans, numbers and strings
// alike as done. A patch that returns a table or a function is treated as failed, and then the
// operation's own body runs after it.
inline constexpr int ObjectPool_ReleaseItem = 1403;
inline constexpr int ObjectPool_Count = 1404;
inline constexpr int ObjectPool_CountUsedItems = 1405;
// The manager's numbers start again at 1411. 1406 to 1410 belong to no constant, so the pool above
// can take more numbers beside its own without touching these; IsKnown has a range for each of the
// two groups.
inline constexpr int ObjectPoolManager_WarmPool = 1411;
// A patch has no quiet way to decline a call. Where the RESULT is a pointer, nil does not mean
// "carry on": it becomes the null pointer and is the operation's result. To reach the operation's
// own body the patch has to fail, which writes an error line.
inline constexpr int ObjectPoolManager_SpawnObject = 1412;
inline constexpr int ObjectPoolManager_ReleaseObject = 1413;
inline constexpr int ObjectPoolManager_InstantiatePrefab = 1414;
inline constexpr int ObjectPoolManager_SetIsLogUsedPoolObject = 1415;
inline constexpr int ObjectPoolManager_PrintUsedPoolObjectStatue = 1416;

// The resource manager, its loaders and the bundle loader, 1450 to 1499.
inline constexpr int GameResourceManager_InitializeLoaders = 1451;
// Load occurs three times in this block under different prefixes: 1452, 1461 and 1463. They are
// separate keys, so a patch registered under 1452 is not asked by a hook that passes 1461 or 1463.
// To change all three, register the function under each number.
inline constexpr int GameResourceManager_Load = 1452;
inline constexpr int GameResourceManager_LoadAsync = 1453;
inline constexpr int GameResourceManager_Unload = 1454;
inline constexpr int GameResourceManager_ClearCache = 1455;
inline constexpr int ResourcesFolderLoader_Load = 1461;
// A patch runs to its end before the hook returns, whatever the operation's name suggests. The
// thread that reached the hook waits for it, and the one call is bounded by the interpreter's
// limits, 1000 milliseconds by default.
inline constexpr int ResourcesFolderLoader_LoadAsync = 1462;
inline constexpr int StreamingAssetsLoader_Load = 1463;
inline constexpr int StreamingAssetsLoader_LoadAsync = 1464;
inline constexpr int StreamingAssetsLoader_LoadTextureAsync = 1465;
inline constexpr int StreamingAssetsLoader_LoadAudioAsync = 1466;
inline constexpr int StreamingAssetsLoader_LoadTextAsync = 1467;
// IsKnown splits this block in three: 1451 to 1455, 1461 to 1467 and 1471 to 1476. A number
// between them, such as 1456 or 1470, is refused by a checked load although it lies inside the
// block named in the heading.
inline constexpr int ABManager_LoadAssetBundle = 1471;
inline constexpr int ABManager_LoadAssetBundleAsync = 1472;
inline constexpr int ABManager_LoadResources = 1473;
inline constexpr int ABManager_LoadResourcesAsync = 1474;
inline constexpr int ABManager_UnloadRes = 1475;
inline constexpr int ABManager_ClearAB = 1476;

// Preloading, 1500 to 1549.
inline constexpr int ScenePreloadManager_PreloadSceneResourcesAsync = 1501;
inline constexpr int ScenePreloadManager_StopPreloading = 1502;
inline constexpr int ScenePreloadManager_GetPreloadData = 1503;
inline constexpr int ScenePreloadManager_IsScenePreloaded = 1504;
inline constexpr int ScenePreloadManager_ClearPreloadCache = 1505;
// The preloading numbers make three terms in IsKnown, 1501 to 1505, 1511 to 1514 and the single
// 1521, one for each name prefix.
inline constexpr int ScenePreloadData_TotalAssetCount = 1511;
inline constexpr int ScenePreloadData_GetPrefabWarmCount = 1512;
inline constexpr int ScenePreloadData_Validate = 1513;
inline constexpr int ScenePreloadData_UpdateStatistics = 1514;
inline constexpr int AssetListPreloader_PreloadAllAssets = 1521;

// Game utilities, 1550 to 1599.
inline constexpr int GameUtil_GetLanguageByKey = 1551;
// 1551 to 1556 are taken, so 1557 is the next number without a constant. Until IsKnown's range
// ends there too, a load with checkNew refuses it; a load without checkNew accepts it and the
// function waits for a hook that passes the number.
inline constexpr int GameUtil_GetPrefab = 1552;
inline constexpr int GameUtil_LoadSprite = 1553;
inline constexpr int GameUtil_ConvertSecondsToTimeFormat = 1554;
inline constexpr int GameUtil_GetMaxAthenaLevelFromBuildingTable = 1555;
inline constexpr int GameUtil_GetAthenaBuildingTable = 1556;

// The save facade, 1601 to 1640.
inline constexpr int ESDataSave_Save = 1601;
// The savable components begin at 1625, directly after this group's last number, 1624. Another
// save operation therefore cannot simply continue the run; the first number without a constant
// above it is 1632.
inline constexpr int ESDataSave_SaveObject = 1602;
inline constexpr int ESDataSave_Load = 1603;
inline constexpr int ESDataSave_LoadAny = 1604;
inline constexpr int ESDataSave_LoadObject = 1605;
inline constexpr int ESDataSave_LoadInto = 1606;
inline constexpr int ESDataSave_KeyExists = 1607;
inline constexpr int ESDataSave_DeleteKey = 1608;
inline constexpr int ESDataSave_GetKeys = 1609;
inline constexpr int ESDataSave_GetKeysAsString = 1610;
// Arguments keep their places. One whose type PatchHook::Arg cannot carry, a byte container for
// instance, reaches the patch as nil instead of being left out, so the hook's third argument is
// still the function's third parameter.
inline constexpr int ESDataSave_SaveBytes = 1611;
inline constexpr int ESDataSave_SaveString = 1612;
inline constexpr int ESDataSave_AppendBytes = 1613;
inline constexpr int ESDataSave_AppendString = 1614;
inline constexpr int ESDataSave_LoadRawBytes = 1615;
inline constexpr int ESDataSave_LoadRawString = 1616;
inline constexpr int ESDataSave_LoadImageFile = 1617;
inline constexpr int ESDataSave_LoadImageBytes = 1618;
inline constexpr int ESDataSave_FileExists = 1619;
inline constexpr int ESDataSave_DeleteFile = 1620;
inline constexpr int ESDataSave_DirectoryExists = 1621;
inline constexpr int ESDataSave_DeleteDirectory = 1622;
inline constexpr int ESDataSave_GetFiles = 1623;
inline constexpr int ESDataSave_GetDirectories = 1624;

// The savable components, their registry and helpers, and the savable-member note, 1625 to 1699.
inline constexpr int SavableComponent_InitializeCaches = 1625;
// IsKnown holds 1601 to 1624 and 1625 to 1631 as two ranges that touch. Together they admit just
// what a single range from 1601 to 1631 would, so the seam marks the change of group and has no
// effect on the answer.
inline constexpr int SavableComponent_LoadAllDataAsync = 1626;
inline constexpr int SavableComponent_ForceLoadAsync = 1627;
inline constexpr int SavableComponent_ForceSaveAsync = 1628;
inline constexpr int SavableComponent_saveKey = 1629;
inline constexpr int SavableComponent_DirtyFieldCount = 1630;
inline constexpr int SavableComponent_IsInitialized = 1631;
// The manager begins at 1641 and leaves 1632 to 1640 without constants. Its range in IsKnown ends
// at 1653, and the helper's numbers start after another gap at 1661.
inline constexpr int SavableComponentManager_ComponentReferences = 1641;
inline constexpr int SavableComponentManager_RegisteredComponentCount = 1642;
inline constexpr int SavableComponentManager_ScanAllSavableComponents = 1643;
inline constexpr int SavableComponentManager_GetComponentUniqueId = 1644;
inline constexpr int SavableComponentManager_GetComponentById = 1645;
inline constexpr int SavableComponentManager_AddComponentToReferences = 1646;
inline constexpr int SavableComponentManager_RemoveComponentFromReferences = 1647;
inline constexpr int SavableComponentManager_UpdateComponentReference = 1648;
inline constexpr int SavableComponentManager_ClearAllReferences = 1649;
inline constexpr int SavableComponentManager_CleanupInvalidReferences = 1650;
inline constexpr int SavableComponentManager_GetActiveComponentReferences = 1651;
inline constexpr int SavableComponentManager_GetComponentReferencesByType = 1652;
inline constexpr int SavableComponentManager_ForceLoadHiddenComponentsData = 1653;
// The Async names and their plain twins are separate keys: 1661 with 1663, and 1662 with 1664. A
// patch on one does not answer the other's hook, so check which of the two the game calls before
// choosing a number.
inline constexpr int SavableComponentHelper_InitializeAllSavableComponentsAsync = 1661;
inline constexpr int SavableComponentHelper_SaveAllSavableComponentsAsync = 1662;
inline constexpr int SavableComponentHelper_InitializeAllSavableComponents = 1663;
inline constexpr int SavableComponentHelper_SaveAllSavableComponents = 1664;
inline constexpr int SavableComponentHelper_DelayedInitializeAll = 1665;
inline constexpr int SavableComponentHelperManager_Instance = 1671;
inline constexpr int SavableComponentHelperManager_StartDelayedInitialize = 1672;
// Reading and setting have their own numbers. With only 1681 registered, a hook that passes 1682
// finds no patch and its operation runs as built, so a replacement of the pair has to register
// both. The same goes for 1683 and 1684.
inline constexpr int SavableDataAttribute_CustomKey = 1681;
inline constexpr int SavableDataAttribute_SetCustomKey = 1682;
inline constexpr int SavableDataAttribute_Description = 1683;
inline constexpr int SavableDataAttribute_SetDescription = 1684;
// Sound, timelines, views, vibration, the title video and the display components, 2001 to 2999.
inline constexpr int SoundManager_PlaySoundEffect = 2001;
// The sound names 2001 to 2004 differ only in their endings, and all of them pass IsKnown. A patch
// registered under the wrong one of the four loads without complaint and simply answers another
// operation.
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
// 2021 stands alone in IsKnown, between the range that ends at 2014 and the one that begins at
// 2101. 2015 to 2020 and 2022 to 2100 are refused.
inline constexpr int UIButtonSoundInterceptor_OnPointerClick = 2021;
// Inside the 2000s the hundreds digit tells the area: 20 sound, 21 timelines, 22 views and
// dialogue, 23 vibration, 24 video, 25 display. IsKnown tests this band in its own body, with no
// helper predicate as the bands from 3001 up have.
inline constexpr int TimelineManager_InitializeTimelineAssets = 2101;
inline constexpr int TimelineManager_GetTimelineAssetByName = 2102;
inline constexpr int TimelineManager_PlayTimeline = 2103;
inline constexpr int TimelineManager_StopCurrentTimeline = 2104;
inline constexpr int TimelineManager_PauseTimeline = 2105;
inline constexpr int TimelineManager_ResumeTimeline = 2106;
// Four neighbours have near-equal names: 2105 and 2106 without "Current", 2107 and 2108 with it.
// They are independent keys, and a mix-up is not caught on loading because all four are known
// numbers.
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
inline constexpr int UIManager_OpenView = 2201;
inline constexpr int UIManager_AttachButtonListenersToChildren = 2202;
inline constexpr int UIManager_OpenDialog = 2203;
inline constexpr int UIManager_OpenTutorial = 2204;
inline constexpr int UIManager_CloseView = 2205;
inline constexpr int UIManager_RemoveUIReference = 2206;
inline constexpr int UIManager_IsViewOpen = 2207;
inline constexpr int UIManager_GetOpenView = 2208;
inline constexpr int UIManager_SetTimeScale = 2209;
inline constexpr int UIManager_PlayUIButtonSound = 2210;
inline constexpr int UIManager_SetUISoundEnabled = 2211;
inline constexpr int UIManager_SetUIButtonSoundName = 2212;
inline constexpr int UIManager_SetUIButtonSoundVolume = 2213;
// A prefix is not confined to one block. DialogueSystem_StartDialogue is 2251, while
// DialogueSystem_OnDialogueClick is 15005 among the story numbers. Search this list by prefix to
// find all the patchable operations of one class.
inline constexpr int DialogueSystem_StartDialogue = 2251;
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
// The Trigger names 2313 to 2316 mirror the Vibrate names 2306 to 2309. A patch registered under
// 2306 is not asked by a hook that passes 2313; if either operation calls the other, the hook of
// the inner one still runs where its own body is reached.
inline constexpr int VibrationManager_TriggerLight = 2313;
inline constexpr int VibrationManager_TriggerMedium = 2314;
inline constexpr int VibrationManager_TriggerHeavy = 2315;
inline constexpr int VibrationManager_TriggerByDamage = 2316;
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
// Two prefixes share the unbroken run 2441 to 2445 and one range in IsKnown. A further number for
// the first of them has to go after the second's, at 2446.
inline constexpr int VideoSettings_GetVideoConfigById = 2441;
inline constexpr int VideoSettings_GetVideoConfigByScene = 2442;
inline constexpr int VideoConfig_GetVideoPath = 2443;
inline constexpr int VideoConfig_IsVideoExists = 2444;
inline constexpr int VideoConfig_GetRenderTextureSize = 2445;
// These four numbers close the 2000s. Three prefixes share them, so the range 2501 to 2504 says
// nothing about which class a number belongs to.
inline constexpr int RagdollEnabler_EnableRagdoll = 2501;
inline constexpr int RagdollEnabler_EnableAnimator = 2502;
inline constexpr int RagdollRuntimeGUI_Explode = 2503;
inline constexpr int RuntimeStatsDisplay_UpdateStats = 2504;

// The state machine framework, 3001 to 3049.
inline constexpr int ObjectBase_Awake = 3001;
// 3002 and 3003 differ by three letters in their names, as 3004 and 3005 differ by their endings.
// All of them are known numbers, so the check on loading cannot catch one used for the other.
inline constexpr int ObjectBase_OnDestroying = 3002;
inline constexpr int ObjectBase_OnDestroy = 3003;
inline constexpr int ObjectBase_IsDestroying = 3004;
inline constexpr int ObjectBase_IsDestroyed = 3005;
inline constexpr int ObjectBase_GetBaseStatusString = 3006;
// StateBase ends at 3020 and StateMachine begins at 3021, and IsKnownUnitNumber admits both with
// the single range 3011 to 3026. Neither 3021 nor anything up to 3026 is free for another
// StateBase operation.
inline constexpr int StateBase_OnDestroy = 3011;
inline constexpr int StateBase_OnUpdate = 3012;
inline constexpr int StateBase_OnEnter = 3013;
inline constexpr int StateBase_OnExit = 3014;
inline constexpr int StateBase_Execute = 3015;
inline constexpr int StateBase_Awake = 3016;
inline constexpr int StateBase_GetOwner = 3017;
inline constexpr int StateBase_GetStateName = 3018;
inline constexpr int StateBase_LogOnEnter = 3019;
inline constexpr int StateBase_LogOnExit = 3020;
inline constexpr int StateMachine_Awake = 3021;
inline constexpr int StateMachine_OnDestroy = 3022;
inline constexpr int StateMachine_ChangeTo = 3023;
// PatchHook::Active is one flag for all numbers. Once a single patch is loaded, a hook that passes
// 3024 also packs its arguments, takes two locks and looks in the map, even when nothing is
// registered for 3024. An operation that runs very often pays for patches of others.
inline constexpr int StateMachine_Update = 3024;
inline constexpr int StateMachine_GetCurState = 3025;
inline constexpr int StateMachine_IsState = 3026;
// 3027 to 3030 have no constants; this group is 3031 to 3037 and has a range of its own in
// IsKnownUnitNumber.
inline constexpr int SceneObject_Awake = 3031;
inline constexpr int SceneObject_OnGameObjectChange = 3032;
inline constexpr int SceneObject_GetPrefabPath = 3033;
inline constexpr int SceneObject_CreateChild = 3034;
inline constexpr int SceneObject_DestroyChild = 3035;
inline constexpr int SceneObject_DestroyChildren = 3036;
inline constexpr int SceneObject_OnDestroy = 3037;

// Units, stats, the health bar and the damage numbers, 3101 to 3199.
inline constexpr int Unit_ID = 3101;
// ID and Behaviour each have a reading number followed by a setting one: 3101 and 3102, then 3103
// and 3104. Replacing a reader changes what callers of that operation receive, while the setter
// keeps working on whatever it stored before.
inline constexpr int Unit_SetID = 3102;
inline constexpr int Unit_Behaviour = 3103;
inline constexpr int Unit_SetBehaviour = 3104;
inline constexpr int Unit_Awake = 3105;
inline constexpr int Unit_ShowDamage = 3106;
// From here the tens digit changes with the prefix: 3111 to 3113, then 3121, then 3131 and 3132
// for the two damage texts. The last three are equality tests in IsKnownUnitNumber, so a neighbour
// such as 3122 needs a term of its own.
inline constexpr int Attribute_SetCrit = 3111;
inline constexpr int Attribute_TakeDamage = 3112;
inline constexpr int Attribute_ReLife = 3113;
inline constexpr int HealthBar_ChangeHp = 3121;
inline constexpr int DamageText_Scavenge_ShowDamage = 3131;
inline constexpr int CritDamageText_ShowCritDamage = 3132;
// The behaviours and the attack ring, 3201 to 3299.
inline constexpr int Behaviour_ChangeState = 3201;
// ChangeState has three numbers, 3201, 3221 and 3231, one for each of the prefixes Behaviour,
// PlayerBehaviour and EnemyBehaviour, and ChangeBaseState has 3202, 3222 and 3232. A function
// meant for all three has to be registered three times.
inline constexpr int Behaviour_ChangeBaseState = 3202;
inline constexpr int Behaviour_Unit = 3203;
inline constexpr int Behaviour_SetUnit = 3204;
inline constexpr int Behaviour_IsLife = 3205;
inline constexpr int Behaviour_Init = 3206;
inline constexpr int Behaviour_Awake = 3207;
inline constexpr int Behaviour_IsHittable = 3208;
inline constexpr int Behaviour_Update = 3209;
inline constexpr int Behaviour_GetNearestEnemy = 3210;
inline constexpr int Behaviour_PlaySoundEffect = 3211;
inline constexpr int Behaviour_PlaySoundEffectWithDistance = 3212;
// PlayerBehaviour's numbers lie in three bands: 3221 to 3227 here, 5001 to 5020 for battle and
// 7005 to 7016 for harvesting. Three different helper predicates admit them.
inline constexpr int PlayerBehaviour_ChangeState = 3221;
inline constexpr int PlayerBehaviour_ChangeBaseState = 3222;
inline constexpr int PlayerBehaviour_HideToolCollider = 3223;
inline constexpr int PlayerBehaviour_ForceResetCollectionState = 3224;
inline constexpr int PlayerBehaviour_OnHitFeedback = 3225;
inline constexpr int PlayerBehaviour_PlayHurtSound = 3226;
inline constexpr int PlayerBehaviour_OnDie = 3227;
// EnemyBehaviour is spread further still: 3231 to 3235 here, 5111 beside the hero's sensors, 6001
// to 6032, 9101 to 9103 and 9131 to 9137. Look through all five places before giving an operation
// a new number, as it may have one already.
inline constexpr int EnemyBehaviour_ChangeState = 3231;
inline constexpr int EnemyBehaviour_ChangeBaseState = 3232;
inline constexpr int EnemyBehaviour_OnHitFeedback = 3233;
inline constexpr int EnemyBehaviour_ProcessHateFromAttack = 3234;
inline constexpr int EnemyBehaviour_OnDie = 3235;
// OnDie has five numbers and none under the plain Behaviour prefix: 3227, 3235, 3241, 3251 and
// 3262. A patch for deaths in general registers its function under each of them.
inline constexpr int NpcBehaviour_OnDie = 3241;
inline constexpr int AthenaBehaviour_OnDie = 3251;
inline constexpr int ResourceBehavicour_OnHit = 3261;
inline constexpr int ResourceBehavicour_OnDie = 3262;
inline constexpr int AttackAuraComponent_ShowAura = 3271;
inline constexpr int AttackAuraComponent_HideAura = 3272;
// The state factory and the unit states, 3301 to 3399.
inline constexpr int StateFactory_CreateState = 3301;
// Odd and even do not tell entering from leaving here. Run and Attack have both, 3313 with 3314
// and 3315 with 3316, while None, Idle, Hit and Dead have OnEnter alone, at 3311, 3312, 3317 and
// 3318.
inline constexpr int NoneState_OnEnter = 3311;
inline constexpr int IdleState_OnEnter = 3312;
inline constexpr int RunState_OnEnter = 3313;
inline constexpr int RunState_OnExit = 3314;
inline constexpr int AttackState_OnEnter = 3315;
inline constexpr int AttackState_OnExit = 3316;
inline constexpr int HitState_OnEnter = 3317;
inline constexpr int DeadState_OnEnter = 3318;

// Harvesting: the harvest states, the hero's harvest side and the hammer, 7001 to 7099.
inline constexpr int CollectState_OnEnter = 7001;
// The 7000s stand here ahead of the 4000s, 5000s and 6000s. IsKnown compares values, so the order
// of declaration has no effect, but the next free number cannot be read off the end of the list.
inline constexpr int CollectState_OnExit = 7002;
inline constexpr int UnCollectState_OnEnter = 7003;
inline constexpr int UnCollectState_OnExit = 7004;
// These twelve numbers sit between the harvest states and the tool, and one range from 7001 to
// 7017 covers all three prefixes. The next number for any of them is 7018.
inline constexpr int PlayerBehaviour_UpdateResourceDetection = 7005;
inline constexpr int PlayerBehaviour_TriggerCollectionCheck = 7006;
inline constexpr int PlayerBehaviour_CheckForCollectionAfterStop = 7007;
inline constexpr int PlayerBehaviour_StartCollectingResource = 7008;
inline constexpr int PlayerBehaviour_OpenToolCollider = 7009;
inline constexpr int PlayerBehaviour_AnimationEvent_CollectEnd = 7010;
inline constexpr int PlayerBehaviour_ApplyDamage = 7011;
inline constexpr int PlayerBehaviour_CreateCollectionAOEDamage = 7012;
inline constexpr int PlayerBehaviour_PlayUncollectSound = 7013;
inline constexpr int PlayerBehaviour_AnimationEvent_UnCollectEnd = 7014;
inline constexpr int PlayerBehaviour_CheckCollectStateExit = 7015;
inline constexpr int PlayerBehaviour_ExitCollectState = 7016;
inline constexpr int Tool_PlayHitEffect = 7017;
// The harvestable resources and the area damage, 7101 to 7199.
inline constexpr int ResourceBehavicour_Init = 7101;
// IsHittable has its own number under three prefixes: 3208 for Behaviour, 6018 for EnemyBehaviour
// and 7102 here. This prefix's OnHit and OnDie are at 3261 and 3262, admitted by IsKnownUnitNumber
// and not by the harvest predicate.
inline constexpr int ResourceBehavicour_IsHittable = 7102;
inline constexpr int AOEDamageZone_Initialize = 7103;
// Navigation guidance and its arrows, 7201 to 7299.
inline constexpr int NavigationManager_StartNavigation = 7201;
// The manager's eight numbers run straight into the arrow's two, 7209 and 7210, under one range.
// 7211 is the next for either prefix.
inline constexpr int NavigationManager_StopNavigation = 7202;
inline constexpr int NavigationManager_StartNavigationToResource = 7203;
inline constexpr int NavigationManager_StartNavigationToUnit = 7204;
inline constexpr int NavigationManager_FindNearestResource = 7205;
inline constexpr int NavigationManager_CalculatePathSafely = 7206;
inline constexpr int NavigationManager_SendArrowQueue = 7207;
inline constexpr int NavigationManager_GetAvailableArrow = 7208;
inline constexpr int NavigationArrow_StartMove = 7209;
inline constexpr int NavigationArrow_ResetArrow = 7210;

// The configuration tables: TableBase + table * 100 + slot, the tables in their set-up order
// (dialogue 0, Res_Actor 1, MC_Tool 2, Task 3, Item 4, Building 5, Text 6, Enemy 7, const 8,
// MC_Weapon 9, Trigger 10, Effect 11); slot 0 is Init, 1 the row lookup, 2 on the column getters
// in column order after ID.
inline constexpr int TableBase = 20000;
// IsKnown derives the end of the table block from this count: 12 tables reach 21199, and 13 would
// admit 21200 to 21299 as well. A new table goes at the end of the order; put anywhere earlier, it
// would move the tables after it up by 100 and change their numbers.
inline constexpr int TableCount = 12;
// Slots run from 0 to 99. With slot 0 for Init and 1 for the row lookup, 98 remain for column
// getters. A column inserted in the middle of a table moves the getters behind it by one, and with
// them their numbers.
inline constexpr int TableSlots = 100;
// Table(4, 2) is 20000 + 400 + 2 = 20402, the first column getter of Item. The arguments are not
// checked: Table(0, 100) gives 20100, which is also Table(1, 0), so callers keep `table` within 0
// to 11 and `slot` within 0 to 99.
inline constexpr int Table(int table, int slot) {
    return TableBase + table * TableSlots + slot;
}

// The map registry, 4001 to 4099.
inline constexpr int MapManager_Awake = 4001;
inline constexpr int MapManager_Start = 4002;
inline constexpr int MapManager_OnDestroy = 4003;
// Five of the nearby names deal with one cache, from 4004 to 4008, and two more at 4011 and 4012
// set how it is used. A patch replaces one of these operations as a whole, so what the replaced
// body did for the cache no longer happens.
inline constexpr int MapManager_EnsureUnitCacheValid = 4004;
inline constexpr int MapManager_RefreshUnitCache = 4005;
inline constexpr int MapManager_ForceRefreshUnitCache = 4006;
inline constexpr int MapManager_InitializeUnitCache = 4007;
inline constexpr int MapManager_ClearUnitCache = 4008;
inline constexpr int MapManager_AddUnitToCache = 4009;
inline constexpr int MapManager_RemoveUnitFromCache = 4010;
inline constexpr int MapManager_SetCacheRefreshInterval = 4011;
inline constexpr int MapManager_SetUnitCacheEnabled = 4012;
inline constexpr int MapManager_AllUnits = 4013;
inline constexpr int MapManager_AllactorIds = 4014;
inline constexpr int MapManager_GetUnitById = 4015;
// The look-ups by id have near-equal names from 4015 to 4019. A patch answers only for the number
// it names; where one look-up calls another, replacing the inner one also changes the outer one's
// outcome, so read the calls before choosing.
inline constexpr int MapManager_FindUnitById = 4016;
inline constexpr int MapManager_GetUnitByIdSmart = 4017;
inline constexpr int MapManager_FindUnitByIdWithFindObjectsOfType = 4018;
inline constexpr int MapManager_FindUnitByIdWithFindObjectsOfTypeAll = 4019;
inline constexpr int MapManager_GetUnitsByType = 4020;
inline constexpr int MapManager_GetUnitsByIdRange = 4021;
inline constexpr int MapManager_GetUnitsByIds = 4022;
inline constexpr int MapManager_GetAllUnitsById = 4023;
inline constexpr int MapManager_GetUnitByIdWithPriority = 4024;
inline constexpr int MapManager_GetUnitCountById = 4025;
inline constexpr int MapManager_GetConflictingIds = 4026;
inline constexpr int MapManager_FindObjectByName = 4027;
inline constexpr int MapManager_GetWorkshopById = 4028;
// The global enemy list takes 4029 to 4038 and again 4042 and 4043. The three numbers between,
// 4039 to 4041, print units, the cache and the id conflicts.
inline constexpr int MapManager_AddEnemyToGlobalList = 4029;
inline constexpr int MapManager_RemoveEnemyFromGlobalList = 4030;
inline constexpr int MapManager_GetGlobalEnemyById = 4031;
inline constexpr int MapManager_IsEnemyInGlobalList = 4032;
inline constexpr int MapManager_IsEnemyValid = 4033;
inline constexpr int MapManager_GetGlobalEnemiesInRange = 4034;
inline constexpr int MapManager_GetClosestGlobalEnemy = 4035;
inline constexpr int MapManager_CleanupInvalidGlobalEnemies = 4036;
inline constexpr int MapManager_InitializeGlobalEnemyList = 4037;
inline constexpr int MapManager_GetGlobalEnemyStatistics = 4038;
inline constexpr int MapManager_PrintAllUnitsInfo = 4039;
inline constexpr int MapManager_PrintCacheStatistics = 4040;
inline constexpr int MapManager_PrintIdConflicts = 4041;
inline constexpr int MapManager_PrintGlobalEnemyStatistics = 4042;
inline constexpr int MapManager_TestGlobalEnemyList = 4043;
inline constexpr int MapManager_AddFogObject = 4044;
inline constexpr int MapManager_RemoveFogObject = 4045;
inline constexpr int MapManager_InitializeFogObjects = 4046;
inline constexpr int MapManager_GetFogByName = 4047;
inline constexpr int MapManager_GetFogById = 4048;
// Each fog operation has a form by name and a form by id: 4049 and 4050 to activate, 4051 and 4052
// to deactivate. The fog object's own pair is 4103 and 4104, so an activation may pass more than
// one hook.
inline constexpr int MapManager_ActivateFogByName = 4049;
inline constexpr int MapManager_ActivateFogById = 4050;
inline constexpr int MapManager_DeactivateFogByName = 4051;
inline constexpr int MapManager_DeactivateFogById = 4052;
inline constexpr int MapManager_GetActiveFogs = 4053;
inline constexpr int MapManager_GetInactiveFogs = 4054;
inline constexpr int MapManager_ActivateMonster = 4055;
inline constexpr int MapManager_CreateItemDrop = 4056;
// The fog volume, the drop widget and the HUD's icons, 4101 to 4199.
inline constexpr int FogObject_Awake = 4101;
inline constexpr int FogObject_OnDestroy = 4102;
inline constexpr int FogObject_Activate = 4103;
inline constexpr int FogObject_Deactivate = 4104;
// The rest of the UI_InGame numbers are 13004 to 13011. This one is admitted by IsKnownMapNumber,
// since the predicates go by the number and know nothing of prefixes.
inline constexpr int UI_InGame_GetResourceIconTransform = 4105;
inline constexpr int ItemDropController_SetComponentReferences = 4106;
inline constexpr int ItemDropController_InitializeDrop = 4107;
// The resource stock and the player manager, 4201 to 4299.
inline constexpr int ResourceManager_Initial = 4201;
// A search for ResourceManager_ also finds GameResourceManager at 1451 to 1455 and
// VideoResourceManager at 2421 to 2429. The three without a longer prefix are 4201 to 4203.
inline constexpr int ResourceManager_GetResourceById = 4202;
inline constexpr int ResourceManager_ChangeResource = 4203;
inline constexpr int PlayerManager_Awake = 4204;
// The names in this list are for the C++ side. The interpreter gives a patch no table of them, so
// a patch text writes 4205 and the spelling of the constant does not matter to it.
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
// The Debug names from here to 4223 share the range 4201 to 4223 with the other numbers of this
// group. A checked load admits them on the same terms.
inline constexpr int PlayerManager_DebugUnlockCritSkill = 4217;
inline constexpr int PlayerManager_DebugSetCritRate100 = 4218;
inline constexpr int PlayerManager_DebugSetCritRate50 = 4219;
inline constexpr int PlayerManager_DebugSetCritRate0 = 4220;
inline constexpr int PlayerManager_DebugCheckCritRate = 4221;
inline constexpr int PlayerManager_DebugTestCritSound = 4222;
inline constexpr int PlayerManager_DebugCheckCritSoundCooldown = 4223;
// The skill manager, the skill effects and their factory, 4301 to 4399.
inline constexpr int SkillManager_Awake = 4301;
inline constexpr int SkillManager_GetSkillState = 4302;
inline constexpr int SkillManager_IsSkillUnlocked = 4303;
inline constexpr int SkillManager_IsSkillActive = 4304;
// GetActiveSkill is 4305 and GetActiveSkills 4307, one letter apart. Where their hooks name
// different result types, an answer meant for the other is refused as a wrong result each time the
// operation runs.
inline constexpr int SkillManager_GetActiveSkill = 4305;
inline constexpr int SkillManager_GetUnlockedSkills = 4306;
inline constexpr int SkillManager_GetActiveSkills = 4307;
inline constexpr int SkillManager_UnlockSkill = 4308;
inline constexpr int SkillManager_ActivateSkill = 4309;
inline constexpr int SkillManager_DeactivateSkill = 4310;
inline constexpr int SkillManager_CheckAndUnlockSkills = 4311;
inline constexpr int SkillManager_OnAthenaStatueUpgraded = 4312;
inline constexpr int SkillManager_OnDestroy = 4313;
// The effects come in pairs, Activate on the even number and Deactivate on the odd one after it,
// from 4314 to 4321. Replacing one half leaves the other half's body running, so a changed
// Activate has to leave behind what the matching Deactivate expects to undo.
inline constexpr int AttackPowerSkillEffect_Activate = 4314;
inline constexpr int AttackPowerSkillEffect_Deactivate = 4315;
inline constexpr int CriticalRateSkillEffect_Activate = 4316;
inline constexpr int CriticalRateSkillEffect_Deactivate = 4317;
inline constexpr int MaxHealthSkillEffect_Activate = 4318;
inline constexpr int MaxHealthSkillEffect_Deactivate = 4319;
inline constexpr int SkillComponentEffect_Activate = 4320;
inline constexpr int SkillComponentEffect_Deactivate = 4321;
// 4322 to 4325 carry the base prefix. Where a derived effect brings its own body for an operation
// without calling the base one, the base's hook is not reached, and a patch here has no say in it.
inline constexpr int SkillEffectBase_GetEffectDescription = 4322;
inline constexpr int SkillEffectBase_Initialize = 4323;
inline constexpr int SkillEffectBase_ValidateTarget = 4324;
inline constexpr int SkillEffectBase_LogEffectActivation = 4325;
inline constexpr int SkillEffectFactory_CreateSkillEffect = 4326;
inline constexpr int SkillEffectFactory_CreateSkillEffectFromExcel = 4327;
inline constexpr int SkillEffectFactory_ParseEffectTypeFromInfo = 4328;

// The hero in battle: its behaviour's targeting, throw, knockback, camera and sounds, 5001 to 5099.
inline constexpr int PlayerBehaviour_Init = 5001;
// One range, 5001 to 5020, covers this group. It is separate from the same prefix at 3221 to 3227,
// so 5021 is the next battle number and 3228 the next beside the basic ones.
inline constexpr int PlayerBehaviour_ForcePosition = 5002;
inline constexpr int PlayerBehaviour_FixedUpdate = 5003;
inline constexpr int PlayerBehaviour_UpdateTargeting = 5004;
inline constexpr int PlayerBehaviour_CheckStateConsistency = 5005;
inline constexpr int PlayerBehaviour_ShootBegin = 5006;
inline constexpr int PlayerBehaviour_ShootStart = 5007;
inline constexpr int PlayerBehaviour_ShootEnd = 5008;
inline constexpr int PlayerBehaviour_ApplyKnockback = 5009;
inline constexpr int PlayerBehaviour_SetAttackFov = 5010;
inline constexpr int PlayerBehaviour_SetAttackOffset = 5011;
inline constexpr int PlayerBehaviour_SetAttackTrackedOffset = 5012;
inline constexpr int PlayerBehaviour_ShouldStartCameraReset = 5013;
// The seven sound numbers 5014 to 5020 end the group. The two ByIndex names, 5016 and 5017, differ
// from each other only in the clip they speak of.
inline constexpr int PlayerBehaviour_PlayCriticalHitSound = 5014;
inline constexpr int PlayerBehaviour_PlayFootstepSound = 5015;
inline constexpr int PlayerBehaviour_PlayWeaponSwingClipByIndex = 5016;
inline constexpr int PlayerBehaviour_PlayShoutClipByIndex = 5017;
inline constexpr int PlayerBehaviour_PlayThrowVoiceSound = 5018;
inline constexpr int PlayerBehaviour_PlaySkillAttackSound = 5019;
inline constexpr int PlayerBehaviour_PlayShootSound = 5020;
// The hero's sensors, its ring, the enemies' lock marker and the hit flash, 5101 to 5199.
inline constexpr int PlayerBattleTrigger_Awake = 5101;
inline constexpr int PlayerBattleTrigger_SetRadius = 5102;
inline constexpr int PlayerBattleTrigger_SetDetectionInterval = 5103;
inline constexpr int PlayerBattleTrigger_PerformEnemyDetection = 5104;
inline constexpr int PlayerBattleTrigger_IsEnemyValid = 5105;
inline constexpr int PlayerBattleTrigger_OnEnemyInRange = 5106;
inline constexpr int PlayerBattleTrigger_OnEnemyOutRange = 5107;
// AttackAuraComponent is another prefix in several bands: 3271 and 3272 to show and hide, these
// three, and 11024 among the waves' presentation.
inline constexpr int AttackAuraComponent_Init = 5108;
inline constexpr int AttackAuraComponent_UpdateRotation = 5109;
inline constexpr int AttackAuraComponent_TriggerHitScale = 5110;
// Despite its prefix, 5111 is admitted by IsKnownBattleNumber. IsKnown chooses the predicate by
// band, so listing it in IsKnownEnemyNumber would have no effect: that one is asked about 6001 to
// 6999.
inline constexpr int EnemyBehaviour_ShowLockedHint = 5111;
inline constexpr int HitFeedback_Play = 5112;
// The weapons, the damage rule and the projectiles, 5201 to 5299.
inline constexpr int Weapon_Shoot = 5201;
inline constexpr int Weapon_ShouldTriggerSkillAttack = 5202;
inline constexpr int Weapon_ShootSkill = 5203;
inline constexpr int Weapon_FirePenetratingBullets = 5204;
inline constexpr int WeaponDamageCalculator_CalculateDamageWithSkillBonus = 5205;
inline constexpr int WeaponDamageCalculator_GetBaseAttack = 5206;
inline constexpr int WeaponDamageCalculator_CalculateSkillAttackMultiplier = 5207;
// The projectile kinds have numbers of their own for the same two steps. Trigger is 5213 for
// Bullet, 6201 for Arrow, 6205 for PenetratingBullet and 6207 for SkillBullet; DestroyObject is
// 5214, 6202, 6206 and 6208.
inline constexpr int Bullet_LaunchWithSelectedMethod = 5208;
inline constexpr int Bullet_LaunchWithPhysics = 5209;
inline constexpr int Bullet_LaunchWithBezier = 5210;
inline constexpr int Bullet_LaunchHorizontalAcceleration = 5211;
inline constexpr int Bullet_UpdateProjectiles = 5212;
inline constexpr int Bullet_Trigger = 5213;
inline constexpr int Bullet_DestroyObject = 5214;
inline constexpr int Bullet_PlayHitEffect = 5215;

// The enemies: their behaviour, 6001 to 6099.
inline constexpr int EnemyBehaviour_Init = 6001;
inline constexpr int EnemyBehaviour_SetSkipSpawnAnimation = 6002;
// 6003, 6004 and 6005 set overlapping things by their names. If one of them calls another,
// replacing the outer one also skips the inner one's hook, and a patch on the inner one then stays
// unasked on that path.
inline constexpr int EnemyBehaviour_SetMonsterBaseAttributes = 6003;
inline constexpr int EnemyBehaviour_SetMonsterProperties = 6004;
inline constexpr int EnemyBehaviour_SetMonsterCompleteAttributes = 6005;
inline constexpr int EnemyBehaviour_MoveToTarget = 6006;
inline constexpr int EnemyBehaviour_StopMovement = 6007;
inline constexpr int EnemyBehaviour_SetMovementSpeed = 6008;
inline constexpr int EnemyBehaviour_CanMove = 6009;
inline constexpr int EnemyBehaviour_GetCurrentMovementSpeed = 6010;
inline constexpr int EnemyBehaviour_UpdateAnimationMoveSpeed = 6011;
inline constexpr int EnemyBehaviour_RotateTowardsTarget = 6012;
inline constexpr int EnemyBehaviour_SetCurrentTarget = 6013;
inline constexpr int EnemyBehaviour_IsValidTarget = 6014;
inline constexpr int EnemyBehaviour_OnTargetChanged = 6015;
inline constexpr int EnemyBehaviour_ClearCurrentTarget = 6016;
inline constexpr int EnemyBehaviour_GetValidCurrentTarget = 6017;
inline constexpr int EnemyBehaviour_IsHittable = 6018;
inline constexpr int EnemyBehaviour_OnGetUp = 6019;
inline constexpr int EnemyBehaviour_ForceResetAttackState = 6020;
inline constexpr int EnemyBehaviour_ValidateAttackState = 6021;
inline constexpr int EnemyBehaviour_GetSoundVolumeByDistance = 6022;
inline constexpr int EnemyBehaviour_CleanupAttackDamageEffects = 6023;
inline constexpr int EnemyBehaviour_OnAttackSwing = 6024;
inline constexpr int EnemyBehaviour_OnFootstep = 6025;
inline constexpr int EnemyBehaviour_OnAttackDamage = 6026;
inline constexpr int EnemyBehaviour_InitializeHateSystem = 6027;
inline constexpr int EnemyBehaviour_UpdateTargetFromHateSystem = 6028;
inline constexpr int EnemyBehaviour_OnHateTargetChanged = 6029;
inline constexpr int EnemyBehaviour_SetHateSystemConfig = 6030;
inline constexpr int EnemyBehaviour_SetHateSystemEnabled = 6031;
// Update has a number under this prefix and another, 3209, under Behaviour. The end of the group's
// range in IsKnownEnemyNumber is this number, so a following 6033 needs that end raised.
inline constexpr int EnemyBehaviour_Update = 6032;
// The hate tables and the enemies' lock marker, 6101 to 6199.
inline constexpr int HateSystem_AddHate = 6101;
// HateSystem, the table of one enemy, has 6101 to 6115. HateSystemManager, which works over all of
// them, has 6301 to 6312, and several of its names come close to those here.
inline constexpr int HateSystem_ShouldSwitchTarget = 6102;
inline constexpr int HateSystem_SwitchToTarget = 6103;
inline constexpr int HateSystem_GetHighestHateAttacker = 6104;
inline constexpr int HateSystem_UpdateCurrentHateTarget = 6105;
inline constexpr int HateSystem_ReduceHate = 6106;
inline constexpr int HateSystem_ClearHate = 6107;
inline constexpr int HateSystem_ClearAllHate = 6108;
inline constexpr int HateSystem_InitializeHateSystem = 6109;
inline constexpr int HateSystem_SetConfig = 6110;
inline constexpr int HateSystem_SetEnabled = 6111;
inline constexpr int HateSystem_StartDecayCoroutine = 6112;
inline constexpr int HateSystem_StopDecayCoroutine = 6113;
inline constexpr int HateSystem_GetHateStatistics = 6114;
inline constexpr int HateSystem_PrintHateInfo = 6115;
// 6121 and 6122 are two equality tests in IsKnownEnemyNumber, apart from the hate numbers that end
// at 6115. The same prefix has one more number, 11025.
inline constexpr int EnemyLockedHintComponent_Init = 6121;
inline constexpr int EnemyLockedHintComponent_ShowLockedHint = 6122;
// The arrow, the piercing and the skill projectiles, 6201 to 6299.
inline constexpr int Arrow_Trigger = 6201;
inline constexpr int Arrow_DestroyObject = 6202;
inline constexpr int PenetratingBullet_StartStraightFlight = 6203;
inline constexpr int PenetratingBullet_ResetPenetratingBullet = 6204;
inline constexpr int PenetratingBullet_Trigger = 6205;
inline constexpr int PenetratingBullet_DestroyObject = 6206;
inline constexpr int SkillBullet_Trigger = 6207;
inline constexpr int SkillBullet_DestroyObject = 6208;
inline constexpr int SkillBullet_PlaySkillHitEffect = 6209;
// The hate system manager, 6301 to 6399.
inline constexpr int HateSystemManager_InitializeManager = 6301;
inline constexpr int HateSystemManager_RefreshHateSystemsList = 6302;
inline constexpr int HateSystemManager_ApplyGlobalConfigToAll = 6303;
inline constexpr int HateSystemManager_SetGlobalHateThreshold = 6304;
inline constexpr int HateSystemManager_SetGlobalDecayInterval = 6305;
inline constexpr int HateSystemManager_SetAllHateSystemsEnabled = 6306;
inline constexpr int HateSystemManager_GetHateSystemStatistics = 6307;
inline constexpr int HateSystemManager_GetAllHateSystemDetails = 6308;
inline constexpr int HateSystemManager_PrintAllHateSystemInfo = 6309;
inline constexpr int HateSystemManager_ClearAllHateRecords = 6310;
inline constexpr int HateSystemManager_TestHateSystem = 6311;
inline constexpr int HateSystemManager_SetGlobalConfig = 6312;

// The enemies, their hate tables and the projectile kinds.
constexpr bool IsKnownEnemyNumber(int number) {
    // IsKnown hands over the whole band from 6001 to 6999, so the gaps have to be shut out here.
    // 6121 fails the first two ranges and passes the first equality test; 6116 fails all six terms
    // and is refused.
    return (number >= 6001 && number <= 6032) || (number >= 6101 && number <= 6115) || number == 6121 ||
           number == 6122 || (number >= 6201 && number <= 6209) || (number >= 6301 && number <= 6312);
}

// The hero in battle, its weapons and projectiles.
constexpr bool IsKnownBattleNumber(int number) {
    // 5020 is the last number of the first range and 5101 the first of the second, so 5021 to 5100
    // are refused. A constant added above without widening its range here would load unchecked but
    // not with checkNew.
    return (number >= 5001 && number <= 5020) ||
           (number >= 5101 && number <= 5112) ||
           (number >= 5201 && number <= 5215);
}

// The map, the player's progress and the skills.
constexpr bool IsKnownMapNumber(int number) {
    // Called for 4001 to 4999. 4107 passes by the second range and 4108 fails, as the next range
    // begins at 4201.
    return (number >= 4001 && number <= 4056) ||
           (number >= 4101 && number <= 4107) ||
           (number >= 4201 && number <= 4223) ||
           (number >= 4301 && number <= 4328);
}

// The state machine framework and the units, 3001 to 3999.
constexpr bool IsKnownUnitNumber(int number) {
    // The range 3011 to 3026 spans StateBase and StateMachine. 3027 lies above it and below 3031,
    // meets no other term and is refused; 3301 passes by equality, although its neighbours 3302 to
    // 3310 do not.
    return (number >= 3001 && number <= 3006) || (number >= 3011 && number <= 3026) ||
           (number >= 3031 && number <= 3037) || (number >= 3101 && number <= 3106) ||
           (number >= 3111 && number <= 3113) || number == 3121 || number == 3131 || number == 3132 ||
           (number >= 3201 && number <= 3212) || (number >= 3221 && number <= 3227) ||
           (number >= 3231 && number <= 3235) || number == 3241 || number == 3251 || number == 3261 ||
           number == 3262 || number == 3271 || number == 3272 || number == 3301 ||
           (number >= 3311 && number <= 3318);
}

// The cameras: the rig, the shake's impulse manager and the UI camera's field of view, 8001 to 8099.
inline constexpr int LensrigCameraController_Awake = 8001;
// Three prefixes follow one another without a gap: 8001 to 8005, 8006 to 8010 and 8011. A sixth
// number for the first of them therefore goes to 8012, after the others.
inline constexpr int LensrigCameraController_EnableCamera = 8002;
inline constexpr int LensrigCameraController_SetMainTarget = 8003;
inline constexpr int LensrigCameraController_Expand = 8004;
inline constexpr int LensrigCameraController_Shake = 8005;
inline constexpr int ImpulseManager_Awake = 8006;
inline constexpr int ImpulseManager_Initialize = 8007;
inline constexpr int ImpulseManager_TriggerShake = 8008;
inline constexpr int ImpulseManager_TriggerDirectionalShake = 8009;
inline constexpr int ImpulseManager_SetImpulseShape = 8010;
inline constexpr int UICameraFOVSync_Awake = 8011;
// The preview camera, 8101 to 8199.
inline constexpr int PreviewCamera_Initialise = 8101;
// Pause and Resume, 8104 and 8105, are separate keys like the other pairs in this list. A patch
// that replaces one must leave the camera in a state the other one's body can deal with.
inline constexpr int PreviewCamera_Focus = 8102;
inline constexpr int PreviewCamera_Unfreeze = 8103;
inline constexpr int PreviewCamera_Pause = 8104;
inline constexpr int PreviewCamera_Resume = 8105;
inline constexpr int PreviewCamera_Unload = 8106;
// Camera drag and zoom, and visibility culling, 8201 to 8299.
inline constexpr int CameraInertiaController_Awake = 8201;
// 8201 to 8203 are one range although each number has a prefix of its own; the first two are Awake
// and the third Start.
inline constexpr int CameraZoomController_Awake = 8202;
inline constexpr int VisibilityController_Start = 8203;
// The hero's movement control, 8301 to 8399.
inline constexpr int ControlMoveDirection_Start = 8301;
// For an operation that returns nothing, the hook returns as soon as the patch has answered, so
// the rest of the body is skipped. A patch on a per-frame operation such as 8303 stands in for all
// of that frame's work in it.
inline constexpr int ControlMoveDirection_GetMoveDirection = 8302;
inline constexpr int ControlMoveDirection_Update = 8303;
inline constexpr int ControlMoveDirection_MoveAndRotate = 8304;

// The cameras, the movement control and culling, 8001 to 8999.
constexpr bool IsKnownCameraNumber(int number) {
    // Four ranges, one for each hundred in use. 8011 passes and 8012 does not, although IsKnown
    // sends both here.
    return (number >= 8001 && number <= 8011) || (number >= 8101 && number <= 8106) ||
           (number >= 8201 && number <= 8203) || (number >= 8301 && number <= 8304);
}

// Harvesting, the resources, the area damage and the navigation guidance.
constexpr bool IsKnownHarvestNumber(int number) {
    // The harvest states, the hero's harvest side and the tool share the first range. 7103 is the
    // last number of the second, and 7201 begins the third.
    return (number >= 7001 && number <= 7017) || (number >= 7101 && number <= 7103) ||
           (number >= 7201 && number <= 7210);
}

// The villagers, the statue and the enemies' special attacks, 9001 to 9399.
// Their states, 9001 to 9019.
inline constexpr int BeAttackState_OnEnter = 9001;
// State numbers are found in three bands: 3311 to 3318, 7001 to 7004 and these eight. NavPathState
// alone of the states named here has an OnUpdate number, 9004, beside entering and leaving.
inline constexpr int RescueState_OnEnter = 9002;
inline constexpr int NavPathState_OnEnter = 9003;
inline constexpr int NavPathState_OnUpdate = 9004;
inline constexpr int NavPathState_OnExit = 9005;
inline constexpr int PrayState_OnEnter = 9006;
inline constexpr int AthenaDefendState_OnEnter = 9007;
inline constexpr int AthenaDefendState_OnExit = 9008;
// The villager, 9021 to 9039.
inline constexpr int NpcBehaviour_Start = 9021;
// The villager's OnDie is not among these; it is 3241, with the units. 9027 is the next number of
// this group.
inline constexpr int NpcBehaviour_FixedUpdate = 9022;
inline constexpr int NpcBehaviour_OnRescue = 9023;
inline constexpr int NpcBehaviour_ShowBubbleTip = 9024;
inline constexpr int NpcBehaviour_RemoveArrowIfNotBeAttack = 9025;
inline constexpr int NpcBehaviour_TriggerRescueTask = 9026;
// The statue and the hero's area unlock, 9041 to 9059.
inline constexpr int AthenaBehaviour_Init = 9041;
// The statue's OnDie is 3251, with the units. This range in IsKnownSpecialNumber ends at 9050 and
// so takes in AreaUnlock, which closes the group.
inline constexpr int AthenaBehaviour_LoadAthenaStats = 9042;
inline constexpr int AthenaBehaviour_EnterDefendState = 9043;
inline constexpr int AthenaBehaviour_ExitDefendState = 9044;
inline constexpr int AthenaBehaviour_ReStartAthenaDefend = 9045;
inline constexpr int AthenaBehaviour_FixedUpdate = 9046;
inline constexpr int AthenaBehaviour_PerformAttack = 9047;
inline constexpr int AthenaBehaviour_OnHit = 9048;
inline constexpr int AthenaBehaviour_PlayShieldHealCelebrationAnimation = 9049;
inline constexpr int AreaUnlock_SetNavArea = 9050;
// The bubble, the rescue, cut-in and defeat views and the wave spawner they use, 9061 to 9099.
inline constexpr int BubbleTip_SetVisible = 9061;
// The bubble has its other two numbers at 15001 and 15002. StopBlink is here and StartBlink there,
// so a patch that changes the blinking as a whole registers in both bands.
inline constexpr int BubbleTip_StopBlink = 9062;
inline constexpr int UI_RescueFarmer_HandleRescueButtonClick = 9063;
inline constexpr int PlayCutScene_OnPlayCutSceneOutAnimEvent = 9064;
inline constexpr int UI_Defeat_Awake = 9065;
inline constexpr int UI_Defeat_OnClickTouchBtn = 9066;
// MonsterSpawner is split as well: starting, stopping, resetting and clearing are here at 9067 to
// 9070, while pausing, resuming, completing and spawning are at 11001 to 11005.
inline constexpr int MonsterSpawner_StartSpawner = 9067;
inline constexpr int MonsterSpawner_StopSpawner = 9068;
inline constexpr int MonsterSpawner_ResetSpawner = 9069;
inline constexpr int MonsterSpawner_ClearMonsterList = 9070;
// The Giant's smash and its volume, 9101 to 9129.
inline constexpr int EnemyBehaviour_OnSmashDamage = 9101;
// The lock and unlock of the rotation are 9102 and 9103. A patch that replaces the first alone
// leaves the second one's body to release something that may not have been locked.
inline constexpr int EnemyBehaviour_OnSmashRotationLock = 9102;
inline constexpr int EnemyBehaviour_OnSmashRotationUnlock = 9103;
inline constexpr int GiantSmashCollider_Initialize = 9104;
inline constexpr int GiantSmashCollider_ActivateCollider = 9105;
inline constexpr int GiantSmashCollider_DeactivateCollider = 9106;
inline constexpr int GiantSmashCollider_PlayGroundEffect = 9107;
inline constexpr int GiantSmashCollider_ApplyDamageAndKnockback = 9108;
inline constexpr int GiantSmashCollider_PlayHitEffect = 9109;
inline constexpr int GiantSmashCollider_PlayHitSound = 9110;
// The Mage's distance keeping and casting, 9131 to 9149.
inline constexpr int EnemyBehaviour_HandleMageBehavior = 9131;
// Five Handle numbers, 9131 to 9135, stand for one enemy's choices. If the first leads to the
// others, a patch on it decides whether their hooks are reached at all.
inline constexpr int EnemyBehaviour_HandleMageRetreat = 9132;
inline constexpr int EnemyBehaviour_HandleMageAttack = 9133;
inline constexpr int EnemyBehaviour_HandleMageApproach = 9134;
inline constexpr int EnemyBehaviour_HandleMageIdle = 9135;
inline constexpr int EnemyBehaviour_OnCastStart = 9136;
inline constexpr int EnemyBehaviour_LaunchMageProjectile = 9137;

// The villagers, the statue and the enemies' special attacks.
constexpr bool IsKnownSpecialNumber(int number) {
    // One range for each group above. 9008 passes, 9009 to 9020 do not, and 9138 is the first
    // number past the last range.
    return (number >= 9001 && number <= 9008) || (number >= 9021 && number <= 9026) ||
           (number >= 9041 && number <= 9050) || (number >= 9061 && number <= 9070) ||
           (number >= 9101 && number <= 9110) || (number >= 9131 && number <= 9137);
}

// The task chain's runner, 10001 to 10019, and its trigger rules, 10021 to 10039.
inline constexpr int TaskManger_InitializeTasks = 10001;
// The runner's numbers end at 10007 and the trigger rules begin at 10021. The prefix is spelled as
// in the names here, which matters when searching the list.
inline constexpr int TaskManger_ActivateCurrentTask = 10002;
inline constexpr int TaskManger_CheckTaskCondition = 10003;
inline constexpr int TaskManger_CompleteCurrentTask = 10004;
inline constexpr int TaskManger_UpdateTaskProgress = 10005;
inline constexpr int TaskManger_ShowTaskArrow = 10006;
inline constexpr int TaskManger_HideTaskArrow = 10007;
inline constexpr int TriggerSystem_Start = 10021;
inline constexpr int TriggerSystem_InitialTrigger = 10022;
inline constexpr int TriggerSystem_CheckAndTrigger = 10023;
inline constexpr int TriggerSystem_ManualTrigger = 10024;
inline constexpr int TriggerSystem_PlayTimeline = 10025;
inline constexpr int TriggerSystem_ExecuteEvent = 10026;
inline constexpr int TaskTrigger_OnTriggerEnter = 10027;

// The task chain.
constexpr bool IsKnownTaskNumber(int number) {
    // Called for 10001 to 10399, of which fourteen numbers pass: seven for the runner and seven
    // for the trigger rules.
    return (number >= 10001 && number <= 10007) || (number >= 10021 && number <= 10027);
}

// The waves and the defence, 11001 to 11019, and their presentation (health bars, the ring, the
// lock marker), 11021 to 11039.
inline constexpr int MonsterSpawner_PauseSpawner = 11001;
// Pause and Resume are 11001 and 11002, but the spawner's Start and Stop are 9067 and 9068. A
// replacement of its whole life cycle registers numbers of both bands.
inline constexpr int MonsterSpawner_ResumeSpawner = 11002;
inline constexpr int MonsterSpawner_CompleteSpawner = 11003;
inline constexpr int MonsterSpawner_SpawnRandomMonster = 11004;
inline constexpr int MonsterSpawner_SelectRandomConfigIndex = 11005;
inline constexpr int DefendTask_OnEnter = 11006;
inline constexpr int DefendTask_CompleteTask = 11007;
inline constexpr int DefendTask_OnCompleted = 11008;
inline constexpr int MonsterWaveTrigger_OnTriggerEnter = 11009;
inline constexpr int MonsterWaveTrigger_OnTriggerExit = 11010;
inline constexpr int HealthBar_TriggerChase = 11021;
// These are the presentation numbers of the defence, 11021 to 11025, shared by three prefixes
// whose other numbers lie elsewhere: HealthBar at 3121, AttackAuraComponent at 3271 and 5108,
// EnemyLockedHintComponent at 6121.
inline constexpr int HealthBar_TriggerFade = 11022;
inline constexpr int HealthBar_InitialRotation = 11023;
inline constexpr int AttackAuraComponent_SyncScaleWithPlayerAttackDistance = 11024;
inline constexpr int EnemyLockedHintComponent_UpdateRotation = 11025;

// The waves and the defence.
constexpr bool IsKnownWaveNumber(int number) {
    // 11010 passes and 11011 to 11020 are refused, then 11021 to 11025 pass.
    return (number >= 11001 && number <= 11010) || (number >= 11021 && number <= 11025);
}

// The hit visuals and the off-screen indicators, 12001 to 12399.
inline constexpr int OneWayBurnController_Start = 12001;
// The enemy and the villager systems mirror each other ten apart: 12011 and 12012 against 12021
// and 12022, and 12031 against 12041 for the single indicators.
inline constexpr int EnemyEdgeIndicatorSystem_UpdateIndicators = 12011;
inline constexpr int EnemyEdgeIndicatorSystem_ShouldExcludeEnemy = 12012;
inline constexpr int NpcRescueIndicatorSystem_UpdateIndicators = 12021;
inline constexpr int NpcRescueIndicatorSystem_ShouldExcludeNpc = 12022;
inline constexpr int EnemyEdgeIndicator_UpdateIndicator = 12031;
inline constexpr int NpcRescueIndicator_UpdateIndicator = 12041;

// The hit visuals and the off-screen indicators.
constexpr bool IsKnownIndicatorNumber(int number) {
    // Each number is tested on its own. A range from 12001 to 12041 would admit 41 numbers where
    // seven have constants, so a misspelled one such as 12013 could then pass.
    return number == 12001 || number == 12011 || number == 12012 || number == 12021 || number == 12022 ||
           number == 12031 || number == 12041;
}

// The HUD's presentation pieces (the resource flight, the attack rhythm ring), 13001 to 13399.
inline constexpr int ResourceFlyAction_StartFlying = 13001;
// One unbroken run serves four prefixes up to 13013. UI_InGame has 13004 to 13011 of it, and its
// one remaining number is 4105.
inline constexpr int ResourceFlyAction_StopFlying = 13002;
inline constexpr int AttackRhythmIndicator_OnAttackAnimationStart = 13003;
inline constexpr int UI_InGame_Init = 13004;
inline constexpr int UI_InGame_UpdateResource = 13005;
inline constexpr int UI_InGame_ShowTaskInfo = 13006;
inline constexpr int UI_InGame_ShowTaskCostRes = 13007;
inline constexpr int UI_InGame_ShowTips = 13008;
inline constexpr int UI_InGame_ControlHandTip = 13009;
inline constexpr int UI_InGame_FindNearestActor = 13010;
inline constexpr int UI_InGame_PreviewCameraFocus = 13011;
inline constexpr int UI_Task_PlayTaskAnim = 13012;
inline constexpr int UI_Task_ShowTaskTips = 13013;

// The HUD's presentation pieces.
constexpr bool IsKnownHudNumber(int number) { return number >= 13001 && number <= 13013; }

// The map zones: the gate, the statue and workshop zones, the prayer and seal zones, and the
// statue's shield, 14001 to 14399.
inline constexpr int Gate_Start = 14001;
// Entering and leaving a zone are 14002 and 14003 here, 14012 and 14013 for the statue. The
// workshop has 14022 for leaving and HandlePlayerInRange, 14021, in place of an entering number.
inline constexpr int Gate_OnTriggerEnter = 14002;
inline constexpr int Gate_OnTriggerExit = 14003;
inline constexpr int Gate_ShowNewBridge = 14004;
inline constexpr int AthenaUpgrade_CheckUpgradeCondition = 14011;
inline constexpr int AthenaUpgrade_OnTriggerEnter = 14012;
inline constexpr int AthenaUpgrade_OnTriggerExit = 14013;
inline constexpr int AthenaUpgrade_OnAthenaLevelUpEnd = 14014;
inline constexpr int WorkshopUpgrade_HandlePlayerInRange = 14021;
inline constexpr int WorkshopUpgrade_OnTriggerExit = 14022;
inline constexpr int WorkshopUpgrade_ShowProgress = 14023;
inline constexpr int WorkshopUpgrade_ChangeLevelUpTime = 14024;
inline constexpr int WorkshopUpgrade_OnWorkshopLevelUpEnd = 14025;
inline constexpr int Pray_OnTriggerEnter = 14031;
// Pray and Unseal share the range 14031 to 14034, the first of them with a single number. A second
// one for Pray would go to 14035, past Unseal's.
inline constexpr int Unseal_OnTriggerEnter = 14032;
inline constexpr int Unseal_OnShowMapGem = 14033;
inline constexpr int Unseal_OnShowMapGemFire = 14034;
inline constexpr int AthenaShieldEffect_PlayShieldAppear = 14041;
inline constexpr int AthenaShieldEffect_PlayShieldDisappear = 14042;

// The map zones.
constexpr bool IsKnownZoneNumber(int number) {
    // The shield's two numbers, 14041 and 14042, are equality tests; the rest are ranges. 14005
    // lies between the first two ranges and is refused.
    return (number >= 14001 && number <= 14004) || (number >= 14011 && number <= 14014) ||
           (number >= 14021 && number <= 14025) || (number >= 14031 && number <= 14034) || number == 14041 ||
           number == 14042;
}

// The app's start-up: the static app facts, the device identity, the app object, the
// app-information provider, the boot object and the title scene, 16001 to 16399.
inline constexpr int AppInfos_Version = 16001;
// Several of these facts also have a number under AppInfoProvider: BundleID is 16004 and 16054,
// Env 16006 and 16056, ClientKey 16007 and 16057. A patch on one does not answer the hook of the
// other.
inline constexpr int AppInfos_ResVersion = 16002;
inline constexpr int AppInfos_HotfixVersion = 16003;
inline constexpr int AppInfos_BundleID = 16004;
inline constexpr int AppInfos_EntranceType = 16005;
inline constexpr int AppInfos_Env = 16006;
inline constexpr int AppInfos_ClientKey = 16007;
inline constexpr int AppInfos_GetChannelIdentifier = 16008;
inline constexpr int AppInfos_GetProductGroup = 16009;
inline constexpr int AppInfos_IsVaruveVO = 16010;
inline constexpr int AppInfos_IsVaruveVOSimulator = 16011;
inline constexpr int AppInfos_IsUserPrivacyAuthorized = 16012;
inline constexpr int AppInfos_SetUserPrivacyAuthorized = 16013;
inline constexpr int AppInfos_IsDomesticUserPrivacyAuthorized = 16014;
inline constexpr int PlatformInfo_MarkUDIDAvailable = 16021;
inline constexpr int PlatformInfo_GetUDID = 16022;
inline constexpr int PlatformInfo_TryGetUDID = 16023;
inline constexpr int PlatformInfo_SetUniversalUdid = 16024;
inline constexpr int PlatformInfo_GetUniversalUDID = 16025;
inline constexpr int PlatformInfo_GetUdidSuffix = 16026;
inline constexpr int PlatformInfo_SaveUDIDSuffix = 16027;
inline constexpr int PlatformInfo_CreateNewUDIDSuffix = 16028;
inline constexpr int PlatformInfo_ClearUDID = 16029;
inline constexpr int PlatformInfo_GetAndroidID = 16030;
inline constexpr int PlatformInfo_GetGUID = 16031;
inline constexpr int PlatformInfo_GetADID = 16032;
inline constexpr int PlatformInfo_GetGoogleAID = 16033;
inline constexpr int GameApp_Init = 16041;
// 16041 to 16044 form a range of their own; 16034 to 16040 before them and 16045 to 16050 after
// them are refused.
inline constexpr int GameApp_IsLogin = 16042;
inline constexpr int GameApp_Reconnecting = 16043;
inline constexpr int GameApp_OnSDKExit = 16044;
inline constexpr int AppInfoProvider_ParseEnv = 16051;
inline constexpr int AppInfoProvider_GetNamesAddress = 16052;
inline constexpr int AppInfoProvider_ChannelIdentifier = 16053;
inline constexpr int AppInfoProvider_BundleID = 16054;
inline constexpr int AppInfoProvider_NameAddress = 16055;
inline constexpr int AppInfoProvider_Env = 16056;
inline constexpr int AppInfoProvider_ClientKey = 16057;
inline constexpr int AppInfoProvider_GameID = 16058;
inline constexpr int AppInfoProvider_UDID = 16059;
inline constexpr int AppInfoProvider_GameVersion = 16060;
inline constexpr int AppInfoProvider_DomesticEdition = 16061;
inline constexpr int AppInfoProvider_UserPrivacyAuthorized = 16062;
inline constexpr int AppInfoProvider_X86 = 16063;
inline constexpr int AppInfoProvider_ChromeOS = 16064;
inline constexpr int AppInfoProvider_Debug = 16065;
inline constexpr int GameBoot_Awake = 16071;
// A hook asks for a patch at the moment its operation starts. A patch loaded after a start-up
// operation has run changes nothing about that run; it counts from the next time the operation is
// reached, if there is one.
inline constexpr int GameBoot_Start = 16072;
inline constexpr int GameBoot_PlayMusicForScene = 16073;
inline constexpr int GameBoot_OnSceneLoaded = 16074;
inline constexpr int GameBoot_HeartbeatCoroutine = 16075;
inline constexpr int GameBoot_OnApplicationQuit = 16076;
inline constexpr int GameBoot_OnDestroy = 16077;
inline constexpr int Boot_Start = 16081;
// Boot is a prefix of its own beside GameBoot: Start is 16081 here and 16072 there. Both pass the
// check, so a mix-up shows only in the patch answering at the wrong place.
inline constexpr int Boot_Update = 16082;
inline constexpr int LoginSceneController_Start = 16101;
inline constexpr int LoginSceneController_Update = 16102;
inline constexpr int LoginSceneController_OnDestroy = 16103;
inline constexpr int LoginSceneController_StartLoginSequence = 16104;
inline constexpr int LoginSceneController_SkipAnimation = 16105;
inline constexpr int LoginSceneController_StopAnimation = 16106;
inline constexpr int LoginSceneController_OnPreloadProgress = 16107;
inline constexpr int LoginSceneController_OnPreloadComplete = 16108;

// The app's start-up.
constexpr bool IsKnownStartUpNumber(int number) {
    // Seven groups, each ending where its constants end. 16065 passes by the fourth range; 16066
    // lies before 16071 and is refused.
    return (number >= 16001 && number <= 16014) || (number >= 16021 && number <= 16033) ||
           (number >= 16041 && number <= 16044) || (number >= 16051 && number <= 16065) ||
           (number >= 16071 && number <= 16077) || number == 16081 || number == 16082 ||
           (number >= 16101 && number <= 16108);
}
// The story presentation: bubbles and hand tips, the dialogue, the cut-in and the small screens,
// 15001 to 15399.
inline constexpr int BubbleTip_SetText = 15001;
// StopBlink, the counterpart of this number, is 9062, and SetVisible is 9061.
inline constexpr int BubbleTip_StartBlink = 15002;
inline constexpr int HandTip_ShowHandTips = 15003;
inline constexpr int HandTip_StartHandTip = 15004;
inline constexpr int DialogueSystem_OnDialogueClick = 15005;
inline constexpr int PlayCutScene_Start = 15006;
// PlayIn and PlayOut are 15007 and 15008, while the event at the end of the cut-in has 9064. A
// patch on PlayOut that does not lead to that event leaves its body unasked.
inline constexpr int PlayCutScene_PlayIn = 15007;
inline constexpr int PlayCutScene_PlayOut = 15008;
inline constexpr int UI_CommonTips_SetTips = 15009;
inline constexpr int UI_CommonTips_SetWorldTarget = 15010;
inline constexpr int UI_CommonTips_OnClose = 15011;
inline constexpr int UI_Drop_InitUI = 15012;
inline constexpr int UI_Pray_OnClickPray = 15013;
inline constexpr int UI_StartWave_HandleButtonClick = 15014;
inline constexpr int UI_Tutorial_OnTouchClick = 15015;

// The story presentation.
constexpr bool IsKnownStoryNumber(int number) { return number >= 15001 && number <= 15015; }

// The material screens: the exchange, the workshop level-up, countdown and result views, the
// statue's screens and rows, the gate's repair panel and the seal's gem sockets, 17001 to 17399.
inline constexpr int UI_Exchange_InitializeExchange = 17001;
// The exchange takes 17001 to 17011, so it runs past the first ten and the next screen begins at
// 17021. Maximum and minimum are 17006 and 17007, and the two quick forms are 17008 and 17009.
inline constexpr int UI_Exchange_OnSliderValueChanged = 17002;
inline constexpr int UI_Exchange_OnConfirmButtonClicked = 17003;
inline constexpr int UI_Exchange_CloseExchange = 17004;
inline constexpr int UI_Exchange_OnClickExchangeIcon = 17005;
inline constexpr int UI_Exchange_SelectMaxAmount = 17006;
inline constexpr int UI_Exchange_SelectMinAmount = 17007;
inline constexpr int UI_Exchange_QuickExchangeMaxAmount = 17008;
inline constexpr int UI_Exchange_QuickExchangeAmount = 17009;
inline constexpr int UI_Exchange_SetExchangeAmount = 17010;
inline constexpr int UI_Exchange_SetAutoSelectMaxAmount = 17011;
inline constexpr int UI_WorkshopLevelUp_Init = 17021;
inline constexpr int UI_WorkshopLevelUp_LevelUp = 17022;
inline constexpr int UI_WorkshopLevelUp_UpdateResourceDisplay = 17023;
inline constexpr int UI_WorkshopUpgradeProgress_LevelUpCountDown = 17031;
// LevelUp occurs under three prefixes: 17022, 17032 and 17051. Each is a key of its own.
inline constexpr int UI_WorkshopUpgradeProgress_LevelUp = 17032;
inline constexpr int UI_WorkshopUpgradeSuccess_OnClosed = 17041;
inline constexpr int UI_WorkshopUpgradeSuccessItem_SetActorImage = 17042;
inline constexpr int UI_AthenaFix_LevelUp = 17051;
inline constexpr int UI_AthenaFix_SetAthenaIcon = 17052;
inline constexpr int UI_AthenaUpGrade_InitUI = 17061;
inline constexpr int UI_AthenaUpGrade_Repair = 17062;
inline constexpr int UI_AthenaUpGrade_OnClickAthenaInfo = 17063;
inline constexpr int UI_MaterialItem_SetResource = 17071;
inline constexpr int UI_MaterialItem_UpdateItemInfo = 17072;
inline constexpr int UI_MaterialItem_OnRepairButtonClicked = 17073;
inline constexpr int UI_MaterialItem_OnRepairAnim = 17074;
inline constexpr int UI_MaterialItem_OnRepairItemAnimEnd = 17075;
// UI_AthenaUpGradeItem closes the range 17071 to 17076 that UI_MaterialItem begins, so the next
// number for either is 17077.
inline constexpr int UI_AthenaUpGradeItem_InitItemStatus = 17076;
inline constexpr int UI_AthenaInfo_OnClose = 17081;
inline constexpr int UI_AthenaUpgradeSuccess_InitUI = 17091;
inline constexpr int UI_AthenaUpgradeSuccess_ShowUpgradeRewards = 17092;
inline constexpr int UI_AthenaUpgradeSuccess_CloseView = 17093;
inline constexpr int UI_AthenaHealthBar_ShowAthenaHealthBar = 17101;
inline constexpr int UI_AthenaHealthBar_HideAthenaHealthBar = 17102;
inline constexpr int UI_AthenaHealthBar_RefreshHealthBar = 17103;
inline constexpr int UI_Repair_InitUI = 17111;
// Repair is 17112 here and 17062 for the statue's screen, two operations with two registrations.
inline constexpr int UI_Repair_Repair = 17112;
inline constexpr int UI_Unseal_RefreshUI = 17121;
inline constexpr int UI_Unseal_OnFixBtnClick = 17122;
inline constexpr int UI_Unseal_OnBattleBtnClick = 17123;
inline constexpr int UI_Unseal_GetGemStatus = 17124;
inline constexpr int UI_Unseal_IsFixAll = 17125;

// The material screens.
constexpr bool IsKnownMaterialNumber(int number) {
    // Thirteen terms follow the screens above in ascending order, with ranges for runs of three or
    // more and equality tests for one or two. 17112 passes by the last equality test, and 17113 to
    // 17120 meet no term.
    return (number >= 17001 && number <= 17011) || (number >= 17021 && number <= 17023) || number == 17031 ||
           number == 17032 || number == 17041 || number == 17042 || number == 17051 || number == 17052 ||
           (number >= 17061 && number <= 17063) || (number >= 17071 && number <= 17076) || number == 17081 ||
           (number >= 17091 && number <= 17093) || (number >= 17101 && number <= 17103) || number == 17111 ||
           number == 17112 || (number >= 17121 && number <= 17125);
}

// True for a number that names an operation of this list.
constexpr bool IsKnown(int number) {
    // The table block is tested first and as a whole, so the result for 20000 and above is settled
    // here: 20402 passes, 21199 is the last to pass and 21200 fails. The slot is not looked at.
    if (number >= TableBase) return number < TableBase + TableCount * TableSlots;
    // Each of these guards hands its band to one predicate and returns that answer. The bands do
    // not overlap, so their order does not matter. A number between bands, such as 17400 or 18000,
    // passes all the guards and fails every term of the last return.
    if (number >= 17001 && number <= 17399) return IsKnownMaterialNumber(number);
    if (number >= 16001 && number <= 16399) return IsKnownStartUpNumber(number);
    if (number >= 15001 && number <= 15399) return IsKnownStoryNumber(number);
    if (number >= 14001 && number <= 14399) return IsKnownZoneNumber(number);
    if (number >= 13001 && number <= 13399) return IsKnownHudNumber(number);
    if (number >= 12001 && number <= 12399) return IsKnownIndicatorNumber(number);
    if (number >= 11001 && number <= 11399) return IsKnownWaveNumber(number);
    if (number >= 10001 && number <= 10399) return IsKnownTaskNumber(number);
    if (number >= 9001 && number <= 9399) return IsKnownSpecialNumber(number);
    if (number >= 8001 && number <= 8999) return IsKnownCameraNumber(number);
    // The bands from 3001 to 8999 are guarded up to their 999, while those from 9001 up stop at
    // 399. A constant numbered 9400 would need its guard widened as well as its predicate, or it
    // would never be asked about.
    if (number >= 6001 && number <= 6999) return IsKnownEnemyNumber(number);
    if (number >= 7001 && number <= 7999) return IsKnownHarvestNumber(number);
    if (number >= 5001 && number <= 5999) return IsKnownBattleNumber(number);
    if (number >= 4001 && number <= 4999) return IsKnownMapNumber(number);
    if (number >= 3001 && number <= 3999) return IsKnownUnitNumber(number);
    // The 2000s are answered in place. The returned terms lie inside the guard: 2251 passes by
    // equality, while 2252 fails here and does not go on to the final return.
    if (number >= 2001 && number <= 2999)
        return (number >= 2001 && number <= 2014) || number == 2021 || (number >= 2101 && number <= 2116) ||
               (number >= 2201 && number <= 2213) || number == 2251 || (number >= 2301 && number <= 2316) ||
               (number >= 2401 && number <= 2405) || (number >= 2421 && number <= 2429) ||
               (number >= 2441 && number <= 2445) || (number >= 2501 && number <= 2504);
    // What is left are the 1000s and the numbers outside the bands. Zero, negative numbers and
    // anything under 1001 meet no term, so the function answers false for them without a test of
    // their own.
    return (number >= 1001 && number <= 1003) || (number >= 1101 && number <= 1103) || number == 1111 ||
           number == 1112 || number == 1201 || number == 1202 || (number >= 1301 && number <= 1343) ||
           (number >= 1401 && number <= 1405) || (number >= 1411 && number <= 1416) ||
           (number >= 1451 && number <= 1455) || (number >= 1461 && number <= 1467) ||
           (number >= 1471 && number <= 1476) || (number >= 1501 && number <= 1505) ||
           (number >= 1511 && number <= 1514) || number == 1521 || (number >= 1551 && number <= 1556) ||
           (number >= 1601 && number <= 1624) ||
           (number >= 1625 && number <= 1631) || (number >= 1641 && number <= 1653) ||
           (number >= 1661 && number <= 1665) || number == 1671 || number == 1672 ||
           (number >= 1681 && number <= 1684);
}

}  // namespace Brask::HotFix::PatchNo
