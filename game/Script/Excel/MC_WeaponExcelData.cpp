#include "game/Script/Excel/MC_WeaponExcelData.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace {
constexpr int kTable = 9;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<MC_WeaponExcelItem>>& MC_WeaponExcelItem::Columns() {
    static const std::vector<ExcelColumn<MC_WeaponExcelItem>> columns = {
        {"Level", &MC_WeaponExcelItem::Level},
        {"Icon_Name", &MC_WeaponExcelItem::Icon_Name},
        {"Res1_ItemID", &MC_WeaponExcelItem::Res1_ItemID},
        {"Res1_Num", &MC_WeaponExcelItem::Res1_Num},
        {"Res2_ItemID", &MC_WeaponExcelItem::Res2_ItemID},
        {"Res2_Num", &MC_WeaponExcelItem::Res2_Num},
        {"Res3_ItemID", &MC_WeaponExcelItem::Res3_ItemID},
        {"Res3_Num", &MC_WeaponExcelItem::Res3_Num},
        {"Time", &MC_WeaponExcelItem::Time},
        {"Attack", &MC_WeaponExcelItem::Attack},
        {"Statue_Level", &MC_WeaponExcelItem::Statue_Level},
    };
    return columns;
}

void MC_WeaponExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const MC_WeaponExcelItem* MC_WeaponExcelData::GetMC_WeaponExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const MC_WeaponExcelItem*, id);
    return FindRow(id);
}

int MC_WeaponExcelData::GetLevel(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Level : 0;
}

std::optional<std::string> MC_WeaponExcelData::GetIcon_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const MC_WeaponExcelItem* row = FindRow(id)) return row->Icon_Name;
    return std::nullopt;
}

int MC_WeaponExcelData::GetRes1_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Res1_ItemID : 0;
}

int MC_WeaponExcelData::GetRes1_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Res1_Num : 0;
}

int MC_WeaponExcelData::GetRes2_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Res2_ItemID : 0;
}

int MC_WeaponExcelData::GetRes2_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Res2_Num : 0;
}

int MC_WeaponExcelData::GetRes3_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Res3_ItemID : 0;
}

int MC_WeaponExcelData::GetRes3_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 9), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Res3_Num : 0;
}

int MC_WeaponExcelData::GetTime(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 10), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Time : 0;
}

int MC_WeaponExcelData::GetAttack(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 11), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Attack : 0;
}

int MC_WeaponExcelData::GetStatue_Level(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 12), int, id);
    const MC_WeaponExcelItem* row = FindRow(id);
    return row ? row->Statue_Level : 0;
}
