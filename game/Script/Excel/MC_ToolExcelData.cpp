#include "game/Script/Excel/MC_ToolExcelData.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace {
constexpr int kTable = 2;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<MC_ToolExcelItem>>& MC_ToolExcelItem::Columns() {
    static const std::vector<ExcelColumn<MC_ToolExcelItem>> columns = {
        {"Level", &MC_ToolExcelItem::Level},
        {"Icon_Name", &MC_ToolExcelItem::Icon_Name},
        {"Res1_ItemID", &MC_ToolExcelItem::Res1_ItemID},
        {"Res1_Num", &MC_ToolExcelItem::Res1_Num},
        {"Res2_ItemID", &MC_ToolExcelItem::Res2_ItemID},
        {"Res2_Num", &MC_ToolExcelItem::Res2_Num},
        {"Res3_ItemID", &MC_ToolExcelItem::Res3_ItemID},
        {"Res3_Num", &MC_ToolExcelItem::Res3_Num},
        {"Time", &MC_ToolExcelItem::Time},
        {"Attack", &MC_ToolExcelItem::Attack},
        {"Statue_Level", &MC_ToolExcelItem::Statue_Level},
    };
    return columns;
}

void MC_ToolExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const MC_ToolExcelItem* MC_ToolExcelData::GetMC_ToolExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const MC_ToolExcelItem*, id);
    return FindRow(id);
}

int MC_ToolExcelData::GetLevel(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Level : 0;
}

std::optional<std::string> MC_ToolExcelData::GetIcon_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const MC_ToolExcelItem* row = FindRow(id)) return row->Icon_Name;
    return std::nullopt;
}

int MC_ToolExcelData::GetRes1_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Res1_ItemID : 0;
}

int MC_ToolExcelData::GetRes1_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Res1_Num : 0;
}

int MC_ToolExcelData::GetRes2_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Res2_ItemID : 0;
}

int MC_ToolExcelData::GetRes2_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Res2_Num : 0;
}

int MC_ToolExcelData::GetRes3_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Res3_ItemID : 0;
}

int MC_ToolExcelData::GetRes3_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 9), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Res3_Num : 0;
}

int MC_ToolExcelData::GetTime(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 10), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Time : 0;
}

int MC_ToolExcelData::GetAttack(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 11), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Attack : 0;
}

int MC_ToolExcelData::GetStatue_Level(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 12), int, id);
    const MC_ToolExcelItem* row = FindRow(id);
    return row ? row->Statue_Level : 0;
}
