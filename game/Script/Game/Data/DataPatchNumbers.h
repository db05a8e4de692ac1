// The patch numbers of the table holder, the save facade and the savable components: a patch names
// the operation it replaces by one of these, and they never change once shipped (stored patches
// name them). A new operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The table holder and the sheet form.
inline constexpr int GameData_InitTables = 1201;

// The save facade, 1601 to 1640.
inline constexpr int ESDataSave_Save = 1601;
inline constexpr int ESDataSave_SaveObject = 1602;
inline constexpr int ESDataSave_Load = 1603;
inline constexpr int ESDataSave_LoadAny = 1604;
inline constexpr int ESDataSave_LoadObject = 1605;
inline constexpr int ESDataSave_LoadInto = 1606;
inline constexpr int ESDataSave_KeyExists = 1607;
inline constexpr int ESDataSave_DeleteKey = 1608;
inline constexpr int ESDataSave_GetKeys = 1609;
inline constexpr int ESDataSave_GetKeysAsString = 1610;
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
inline constexpr int SavableComponent_LoadAllDataAsync = 1626;
inline constexpr int SavableComponent_ForceLoadAsync = 1627;
inline constexpr int SavableComponent_ForceSaveAsync = 1628;
inline constexpr int SavableComponent_saveKey = 1629;
inline constexpr int SavableComponent_DirtyFieldCount = 1630;
inline constexpr int SavableComponent_IsInitialized = 1631;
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
inline constexpr int SavableComponentHelper_InitializeAllSavableComponentsAsync = 1661;
inline constexpr int SavableComponentHelper_SaveAllSavableComponentsAsync = 1662;
inline constexpr int SavableComponentHelper_InitializeAllSavableComponents = 1663;
inline constexpr int SavableComponentHelper_SaveAllSavableComponents = 1664;
inline constexpr int SavableComponentHelper_DelayedInitializeAll = 1665;
inline constexpr int SavableComponentHelperManager_Instance = 1671;
inline constexpr int SavableComponentHelperManager_StartDelayedInitialize = 1672;

}  // namespace Brask::HotFix::PatchNo
