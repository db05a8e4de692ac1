// The patch numbers of the configuration tables' rows and lookups: a patch names the operation it
// replaces by one of these, and they never change once shipped (stored patches name them). A new
// operation takes a new number in its folder's ranges, which
// game/HotFix/Runtime/KnownPatchNumbers.h accepts. Any thread.
#pragma once

namespace Brask::HotFix::PatchNo {

// The table holder and the sheet form.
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

}  // namespace Brask::HotFix::PatchNo
