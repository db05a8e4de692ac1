/*
 * Answers lookups in the Building table by row id. Columns ties each sheet column to a row member,
 * Init builds the id lookup, and the getters go through FindRow on every call, so Init has to come
 * first. Each table operation begins with a patch hook, which lets a patch replace it by number
 * before the built-in code runs.
 */
#include "game/Script/Excel/BuildingExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
// Combined with an operation index by Table to give the patch number. Changing it would point
// existing patches at other operations.
constexpr int kTable = 5;
using Brask::HotFix::PatchNo::Table;
}  // namespace

// Built once, on the first call, and returned by reference. ID has no entry here. A new column
// needs a member and an entry, and its getter takes the next free operation index.
const std::vector<ExcelColumn<BuildingExcelItem>>& BuildingExcelItem::Columns() {
    static const std::vector<ExcelColumn<BuildingExcelItem>> columns = {
        {"Building_Name", &BuildingExcelItem::Building_Name},
        {"Info", &BuildingExcelItem::Info},
        {"Building_Level", &BuildingExcelItem::Building_Level},
        {"Building_Type", &BuildingExcelItem::Building_Type},
        {"Mat1_ItemID", &BuildingExcelItem::Mat1_ItemID},
        {"Mat1_Num", &BuildingExcelItem::Mat1_Num},
        {"Mat2_ItemID", &BuildingExcelItem::Mat2_ItemID},
        {"Mat2_Num", &BuildingExcelItem::Mat2_Num},
        {"Mat3_ItemID", &BuildingExcelItem::Mat3_ItemID},
        {"Mat3_Num", &BuildingExcelItem::Mat3_Num},
        {"Mat4_ItemID", &BuildingExcelItem::Mat4_ItemID},
        {"Mat4_Num", &BuildingExcelItem::Mat4_Num},
        {"Building_Attack", &BuildingExcelItem::Building_Attack},
        {"Building_HP", &BuildingExcelItem::Building_HP},
        {"Effect", &BuildingExcelItem::Effect},
    };
    return columns;
}

// Operation 0; 1 is the whole row, and the cells follow in column order from 2. Mat1_ItemID, at
// position 4 counted from zero in Columns, is therefore operation 6.
void BuildingExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

// Null is the one sure sign of a missing row, since the numeric getters return 0 for it.
const BuildingExcelItem* BuildingExcelData::GetBuildingExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const BuildingExcelItem*, id);
    return FindRow(id);
}

// None means there is no such row; a row with a blank name gives an empty string instead. The text
// is copied out of the row.
std::optional<std::string> BuildingExcelData::GetBuilding_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), std::optional<std::string>, id);
    if (const BuildingExcelItem* row = FindRow(id)) return row->Building_Name;
    return std::nullopt;
}

std::optional<std::string> BuildingExcelData::GetInfo(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const BuildingExcelItem* row = FindRow(id)) return row->Info;
    return std::nullopt;
}

int BuildingExcelData::GetBuilding_Level(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Building_Level : 0;
}

// A missing id gives 0, so it can't be mistaken for a statue row, which has type 2.
int BuildingExcelData::GetBuilding_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Building_Type : 0;
}

// Material slots 1 to 4 each take two operations, item id then amount. Slot n uses 4 + 2n and 5 +
// 2n, so slot 3 uses 10 and 11.
int BuildingExcelData::GetMat1_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat1_ItemID : 0;
}

int BuildingExcelData::GetMat1_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat1_Num : 0;
}

int BuildingExcelData::GetMat2_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat2_ItemID : 0;
}

int BuildingExcelData::GetMat2_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 9), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat2_Num : 0;
}

int BuildingExcelData::GetMat3_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 10), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat3_ItemID : 0;
}

int BuildingExcelData::GetMat3_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 11), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat3_Num : 0;
}

int BuildingExcelData::GetMat4_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 12), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat4_ItemID : 0;
}

// Last of the material pairs, operation 13; the building's own figures go on from 14.
int BuildingExcelData::GetMat4_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 13), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Mat4_Num : 0;
}

int BuildingExcelData::GetBuilding_Attack(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 14), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Building_Attack : 0;
}

int BuildingExcelData::GetBuilding_HP(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 15), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Building_HP : 0;
}

// Operation 16, the highest index in this table.
int BuildingExcelData::GetEffect(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 16), int, id);
    const BuildingExcelItem* row = FindRow(id);
    return row ? row->Effect : 0;
}
