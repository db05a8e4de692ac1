// The patch numbers of the map registry, its fog, the waves, the navigation guidance and the map
// zones: a patch names the operation it replaces by one of these, and they never change once
// shipped (stored patches name them). A new operation takes a new number in its folder's ranges,
// which game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Navigation guidance and its arrows, 7201 to 7299.
inline constexpr int NavigationManager_StartNavigation = 7201;
inline constexpr int NavigationManager_StopNavigation = 7202;
inline constexpr int NavigationManager_StartNavigationToResource = 7203;
inline constexpr int NavigationManager_StartNavigationToUnit = 7204;
inline constexpr int NavigationManager_FindNearestResource = 7205;
inline constexpr int NavigationManager_CalculatePathSafely = 7206;
inline constexpr int NavigationManager_SendArrowQueue = 7207;
inline constexpr int NavigationManager_GetAvailableArrow = 7208;

// The map registry, 4001 to 4099.
inline constexpr int MapManager_Awake = 4001;
inline constexpr int MapManager_Start = 4002;
inline constexpr int MapManager_OnDestroy = 4003;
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

// The bubble, the rescue, cut-in and defeat views and the wave spawner they use, 9061 to 9099.
inline constexpr int MonsterSpawner_StartSpawner = 9067;
inline constexpr int MonsterSpawner_StopSpawner = 9068;
inline constexpr int MonsterSpawner_ResetSpawner = 9069;
inline constexpr int MonsterSpawner_ClearMonsterList = 9070;

// The waves and the defence, 11001 to 11019, and their presentation (health bars, the ring, the
// lock marker), 11021 to 11039.
inline constexpr int MonsterSpawner_PauseSpawner = 11001;
inline constexpr int MonsterSpawner_ResumeSpawner = 11002;
inline constexpr int MonsterSpawner_CompleteSpawner = 11003;
inline constexpr int MonsterSpawner_SpawnRandomMonster = 11004;
inline constexpr int MonsterSpawner_SelectRandomConfigIndex = 11005;
inline constexpr int MonsterWaveTrigger_OnTriggerEnter = 11009;
inline constexpr int MonsterWaveTrigger_OnTriggerExit = 11010;

// The map zones: the gate, the statue and workshop zones, the prayer and seal zones, and the
// statue's shield, 14001 to 14399.
inline constexpr int Gate_Start = 14001;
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
inline constexpr int Unseal_OnTriggerEnter = 14032;
inline constexpr int Unseal_OnShowMapGem = 14033;
inline constexpr int Unseal_OnShowMapGemFire = 14034;

}  // namespace Brask::HotFix::PatchNo
