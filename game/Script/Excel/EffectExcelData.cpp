/*
 * Serves the Effect table by row id: four text cells, two integers and one float. Init builds the
 * lookup that the getters search, and a patch hook at the head of each operation lets a patch take
 * its place.
 */
#include "game/Script/Excel/EffectExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
// Keeps this table's patch numbers apart from those of tables that use the same operation indexes.
constexpr int kTable = 11;
using Brask::HotFix::PatchNo::Table;
}  // namespace

// The order also fixes the getters' operation indexes: position counted from zero, plus 2.
// Effect_Value, at position 6, is operation 8.
const std::vector<ExcelColumn<EffectExcelItem>>& EffectExcelItem::Columns() {
    static const std::vector<ExcelColumn<EffectExcelItem>> columns = {
        {"Effect_Info", &EffectExcelItem::Effect_Info},   {"Effect_Icon", &EffectExcelItem::Effect_Icon},
        {"Effect_Des", &EffectExcelItem::Effect_Des},     {"Effect_UnlockTip", &EffectExcelItem::Effect_UnlockTip},
        {"Unlock_Level", &EffectExcelItem::Unlock_Level}, {"AddSkill_ID", &EffectExcelItem::AddSkill_ID},
        {"Effect_Value", &EffectExcelItem::Effect_Value},
    };
    return columns;
}

void EffectExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const EffectExcelItem* EffectExcelData::GetEffectExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const EffectExcelItem*, id);
    return FindRow(id);
}

// The text getters return none only for a missing row, so an empty cell stays distinguishable from
// an unknown id.
std::optional<std::string> EffectExcelData::GetEffect_Info(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), std::optional<std::string>, id);
    if (const EffectExcelItem* row = FindRow(id)) return row->Effect_Info;
    return std::nullopt;
}

std::optional<std::string> EffectExcelData::GetEffect_Icon(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const EffectExcelItem* row = FindRow(id)) return row->Effect_Icon;
    return std::nullopt;
}

std::optional<std::string> EffectExcelData::GetEffect_Des(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), std::optional<std::string>, id);
    if (const EffectExcelItem* row = FindRow(id)) return row->Effect_Des;
    return std::nullopt;
}

std::optional<std::string> EffectExcelData::GetEffect_UnlockTip(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), std::optional<std::string>, id);
    if (const EffectExcelItem* row = FindRow(id)) return row->Effect_UnlockTip;
    return std::nullopt;
}

// An unknown id reads as level 0; check the row first where that could pass for an unlocked
// effect.
int EffectExcelData::GetUnlock_Level(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const EffectExcelItem* row = FindRow(id);
    return row ? row->Unlock_Level : 0;
}

int EffectExcelData::GetAddSkill_ID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), int, id);
    const EffectExcelItem* row = FindRow(id);
    return row ? row->AddSkill_ID : 0;
}

// The hook names float, the method's return type, so a patched result keeps its fraction.
float EffectExcelData::GetEffect_Value(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), float, id);
    const EffectExcelItem* row = FindRow(id);
    return row ? row->Effect_Value : 0.0f;
}
