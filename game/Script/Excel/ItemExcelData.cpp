/*
 * Defines the item table's columns and its lookups by id, each lookup behind a patch hook.
 * LoadFrom fills `items` through Columns(), Init then builds the id index, and until that is done
 * FindRow finds nothing. The cell getters go to FindRow directly, so a patch of GetItemExcelItem
 * does not reach them.
 */
#include "game/Script/Excel/ItemExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
// Part of each patch number below; stored patches refer to those numbers, so it stays fixed.
constexpr int kTable = 4;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<ItemExcelItem>>& ItemExcelItem::Columns() {
    static const std::vector<ExcelColumn<ItemExcelItem>> columns = {
        {"Item_Name", &ItemExcelItem::Item_Name},
        {"Icon_Name", &ItemExcelItem::Icon_Name},
        {"Info", &ItemExcelItem::Info},
        {"Item_Type", &ItemExcelItem::Item_Type},
        {"Nav_Target", &ItemExcelItem::Nav_Target},
    };
    return columns;
}

void ItemExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const ItemExcelItem* ItemExcelData::GetItemExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const ItemExcelItem*, id);
    return FindRow(id);
}

// None means no such row; a null cell was read as empty text and comes back as an empty string.
std::optional<std::string> ItemExcelData::GetItem_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), std::optional<std::string>, id);
    if (const ItemExcelItem* row = FindRow(id)) return row->Item_Name;
    return std::nullopt;
}

std::optional<std::string> ItemExcelData::GetIcon_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const ItemExcelItem* row = FindRow(id)) return row->Icon_Name;
    return std::nullopt;
}

std::optional<std::string> ItemExcelData::GetInfo(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), std::optional<std::string>, id);
    if (const ItemExcelItem* row = FindRow(id)) return row->Info;
    return std::nullopt;
}

// A result of 0 may be a missing row or a cell holding 0; GetItemExcelItem tells the two apart.
int ItemExcelData::GetItem_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), int, id);
    const ItemExcelItem* row = FindRow(id);
    return row ? row->Item_Type : 0;
}

int ItemExcelData::GetNav_Target(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const ItemExcelItem* row = FindRow(id);
    return row ? row->Nav_Target : 0;
}
