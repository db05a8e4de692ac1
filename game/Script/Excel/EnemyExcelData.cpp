/*
 * Looks up enemy rows by id and returns single cells or the whole row. Init has to build the
 * lookup before the getters are used. Each operation first offers the call to a patch under its
 * own number, then falls back to FindRow and a default for a missing row.
 */
#include "game/Script/Excel/EnemyExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
// Part of every patch number below, so it must stay fixed while patches name these operations.
constexpr int kTable = 7;
using Brask::HotFix::PatchNo::Table;
}  // namespace

// Member pointers of int, float and string type share one list, so the column's type follows from
// the member. Level comes first here, which makes it operation 2 and the name operation 3.
const std::vector<ExcelColumn<EnemyExcelItem>>& EnemyExcelItem::Columns() {
    static const std::vector<ExcelColumn<EnemyExcelItem>> columns = {
        {"Level", &EnemyExcelItem::Level},
        {"Enemy_Name", &EnemyExcelItem::Enemy_Name},
        {"Enemy_Attrack", &EnemyExcelItem::Enemy_Attrack},
        {"Enemy_Defence", &EnemyExcelItem::Enemy_Defence},
        {"Enemy_HP", &EnemyExcelItem::Enemy_HP},
        {"Walk_Speed", &EnemyExcelItem::Walk_Speed},
        {"Alert_Dis_MC", &EnemyExcelItem::Alert_Dis_MC},
        {"Attack_Dis_MC", &EnemyExcelItem::Attack_Dis_MC},
        {"Alert_Dis_ATH", &EnemyExcelItem::Alert_Dis_ATH},
        {"Attack_Dis_ATH", &EnemyExcelItem::Attack_Dis_ATH},
    };
    return columns;
}

void EnemyExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

// Fetch the row once when several cells are needed; each single getter repeats the search.
const EnemyExcelItem* EnemyExcelData::GetEnemyExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const EnemyExcelItem*, id);
    return FindRow(id);
}

int EnemyExcelData::GetLevel(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), int, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Level : 0;
}

std::optional<std::string> EnemyExcelData::GetEnemy_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const EnemyExcelItem* row = FindRow(id)) return row->Enemy_Name;
    return std::nullopt;
}

// The spelling matches the column string and the member, so a rename has to cover all of them.
int EnemyExcelData::GetEnemy_Attrack(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), int, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Enemy_Attrack : 0;
}

int EnemyExcelData::GetEnemy_Defence(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), int, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Enemy_Defence : 0;
}

// Zero can mean a stored 0 or no row at all; GetEnemyExcelItem tells the two apart.
int EnemyExcelData::GetEnemy_HP(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Enemy_HP : 0;
}

float EnemyExcelData::GetWalk_Speed(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), float, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Walk_Speed : 0.0f;
}

// Alert distances are int while attack distances are float, and each hook's type has to match its
// getter.
int EnemyExcelData::GetAlert_Dis_MC(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), int, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Alert_Dis_MC : 0;
}

float EnemyExcelData::GetAttack_Dis_MC(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 9), float, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Attack_Dis_MC : 0.0f;
}

int EnemyExcelData::GetAlert_Dis_ATH(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 10), int, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Alert_Dis_ATH : 0;
}

// Position 9 in Columns, so operation 11, the last of this table.
float EnemyExcelData::GetAttack_Dis_ATH(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 11), float, id);
    const EnemyExcelItem* row = FindRow(id);
    return row ? row->Attack_Dis_ATH : 0.0f;
}
