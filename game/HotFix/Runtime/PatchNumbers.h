// The patch numbers of the game's patchable operations: a patch names the operation it replaces by
// one of these, and they never change once shipped (a patch built for one game version must keep
// meaning the same operation). New operations take new numbers. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// Scene singletons (the base's static operations; one number each, whatever the manager type).
inline constexpr int SingletonMonoBehaviour_I = 1001;
inline constexpr int SingletonMonoBehaviour_GetOrCreateInstance = 1002;
inline constexpr int SingletonMonoBehaviour_CleanInstance = 1003;

// The event bus.
inline constexpr int EventManager_StartListening = 1101;
inline constexpr int EventManager_StopListening = 1102;
inline constexpr int EventManager_TriggerEvent = 1103;
inline constexpr int EventData_AddParameter = 1111;
inline constexpr int EventData_GetParameter = 1112;

// The table holder and the sheet form.
inline constexpr int GameData_InitTables = 1201;
inline constexpr int ExcelMediumData_GetAllRowItemDicList = 1202;

// Cell-text parsing, 1300 to 1399.
inline constexpr int StringUtility_StringToInt = 1301;
inline constexpr int StringUtility_StringToByte = 1302;
inline constexpr int StringUtility_StringToFloat = 1303;
inline constexpr int StringUtility_StringToBool = 1304;
inline constexpr int StringUtility_StringToEnum = 1305;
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
inline constexpr int StringUtility_GetRandomString = 1335;
inline constexpr int StringUtility_Join = 1336;
inline constexpr int StringUtility_ToDBC = 1337;
inline constexpr int StringUtility_Asc = 1338;
inline constexpr int StringUtility_Chr = 1339;
inline constexpr int StringUtility_FilterEmoji = 1340;
inline constexpr int StringUtility_IsFilterEmoji = 1341;
inline constexpr int StringUtility_GetValuesWithoutPrefix = 1342;
inline constexpr int StringUtility_Get3Segment = 1343;

// The save facade, 1401 to 1440.
inline constexpr int ESDataSave_Save = 1401;
inline constexpr int ESDataSave_SaveObject = 1402;
inline constexpr int ESDataSave_Load = 1403;
inline constexpr int ESDataSave_LoadAny = 1404;
inline constexpr int ESDataSave_LoadObject = 1405;
inline constexpr int ESDataSave_LoadInto = 1406;
inline constexpr int ESDataSave_KeyExists = 1407;
inline constexpr int ESDataSave_DeleteKey = 1408;
inline constexpr int ESDataSave_GetKeys = 1409;
inline constexpr int ESDataSave_GetKeysAsString = 1410;
inline constexpr int ESDataSave_SaveBytes = 1411;
inline constexpr int ESDataSave_SaveString = 1412;
inline constexpr int ESDataSave_AppendBytes = 1413;
inline constexpr int ESDataSave_AppendString = 1414;
inline constexpr int ESDataSave_LoadRawBytes = 1415;
inline constexpr int ESDataSave_LoadRawString = 1416;
inline constexpr int ESDataSave_LoadImageFile = 1417;
inline constexpr int ESDataSave_LoadImageBytes = 1418;
inline constexpr int ESDataSave_FileExists = 1419;
inline constexpr int ESDataSave_DeleteFile = 1420;
inline constexpr int ESDataSave_DirectoryExists = 1421;
inline constexpr int ESDataSave_DeleteDirectory = 1422;
inline constexpr int ESDataSave_GetFiles = 1423;
inline constexpr int ESDataSave_GetDirectories = 1424;

// The configuration tables: TableBase + table * 100 + slot, the tables in their set-up order
// (dialogue 0, Res_Actor 1, MC_Tool 2, Task 3, Item 4, Building 5, Text 6, Enemy 7, const 8,
// MC_Weapon 9, Trigger 10, Effect 11); slot 0 is Init, 1 the row lookup, 2 on the column getters
// in column order after ID.
inline constexpr int TableBase = 20000;
inline constexpr int TableCount = 12;
inline constexpr int TableSlots = 100;
inline constexpr int Table(int table, int slot) {
    return TableBase + table * TableSlots + slot;
}

// True for a number that names an operation of this list.
constexpr bool IsKnown(int number) {
    if (number >= TableBase) return number < TableBase + TableCount * TableSlots;
    return (number >= 1001 && number <= 1003) || (number >= 1101 && number <= 1103) || number == 1111 ||
           number == 1112 || number == 1201 || number == 1202 || (number >= 1301 && number <= 1343) ||
           (number >= 1401 && number <= 1424);
}

}  // namespace Brask::HotFix::PatchNo
