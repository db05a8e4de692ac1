/*
 * Maps the columns of the actor table to row members and answers lookups by row id. Columns()
 * drives the load, Init indexes the loaded rows, and the getters read one cell each through
 * FindRow. Init has to follow every load, because loading clears the index. Each operation on the
 * table starts with a patch hook, and the cell getters do not pass through GetRes_ActorExcelItem,
 * so patching that one leaves them as they are.
 */
#include "game/Script/Excel/Res_ActorExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
// Shared by the hooks below: Table(kTable, n) names operation n of this table, and a stored patch
// finds its target by that number.
constexpr int kTable = 1;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<Res_ActorExcelItem>>& Res_ActorExcelItem::Columns() {
    // Built on the first call and shared afterwards. Each name must match a key in the file's row
    // objects, since one absent cell makes the whole load fail with no rows.
    static const std::vector<ExcelColumn<Res_ActorExcelItem>> columns = {
        {"Level", &Res_ActorExcelItem::Level},           {"Actor_Name", &Res_ActorExcelItem::Actor_Name},
        {"Actor_Icon", &Res_ActorExcelItem::Actor_Icon}, {"Sound_Name", &Res_ActorExcelItem::Sound_Name},
        {"Die_Prefab", &Res_ActorExcelItem::Die_Prefab}, {"Actor_Type", &Res_ActorExcelItem::Actor_Type},
        {"Res_Type", &Res_ActorExcelItem::Res_Type},     {"Task_Mark", &Res_ActorExcelItem::Task_Mark},
        {"Task_Type", &Res_ActorExcelItem::Task_Type},   {"Info", &Res_ActorExcelItem::Info},
        {"Actor_HP", &Res_ActorExcelItem::Actor_HP},     {"Res1_ItemID", &Res_ActorExcelItem::Res1_ItemID},
        {"Res1_Num", &Res_ActorExcelItem::Res1_Num},     {"Res2_ItemID", &Res_ActorExcelItem::Res2_ItemID},
        {"Res2_Num", &Res_ActorExcelItem::Res2_Num},     {"Res3_ItemID", &Res_ActorExcelItem::Res3_ItemID},
        {"Res3_Num", &Res_ActorExcelItem::Res3_Num},
    };
    return columns;
}

// The index holds pointers to elements of `items`, so adding or replacing rows calls for another
// Init. With no `items` the index is just emptied.
void Res_ActorExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const Res_ActorExcelItem* Res_ActorExcelData::GetRes_ActorExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const Res_ActorExcelItem*, id);
    return FindRow(id);
}

// Operation numbers follow the column order from 2 on: Level, column 0, is 2 and Res3_Num, column
// 16, is 18. A getter added in the middle must not shift the others.
int Res_ActorExcelData::GetLevel(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Level : 0;
}

// Returns a copy of the text, so it remains usable after the table is reloaded.
std::optional<std::string> Res_ActorExcelData::GetActor_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const Res_ActorExcelItem* row = FindRow(id)) return row->Actor_Name;
    return std::nullopt;
}

std::optional<std::string> Res_ActorExcelData::GetActor_Icon(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), std::optional<std::string>, id);
    if (const Res_ActorExcelItem* row = FindRow(id)) return row->Actor_Icon;
    return std::nullopt;
}

std::optional<std::string> Res_ActorExcelData::GetSound_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), std::optional<std::string>, id);
    if (const Res_ActorExcelItem* row = FindRow(id)) return row->Sound_Name;
    return std::nullopt;
}

std::optional<std::string> Res_ActorExcelData::GetDie_Prefab(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), std::optional<std::string>, id);
    if (const Res_ActorExcelItem* row = FindRow(id)) return row->Die_Prefab;
    return std::nullopt;
}

// A missing row also gives 0, so a caller that must know whether the id exists has to use
// GetRes_ActorExcelItem.
int Res_ActorExcelData::GetActor_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Actor_Type : 0;
}

int Res_ActorExcelData::GetRes_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Res_Type : 0;
}

int Res_ActorExcelData::GetTask_Mark(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 9), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Task_Mark : 0;
}

int Res_ActorExcelData::GetTask_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 10), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Task_Type : 0;
}

// An empty string here means the row exists with an empty or null cell; an unknown id gives none.
std::optional<std::string> Res_ActorExcelData::GetInfo(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 11), std::optional<std::string>, id);
    if (const Res_ActorExcelItem* row = FindRow(id)) return row->Info;
    return std::nullopt;
}

int Res_ActorExcelData::GetActor_HP(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 12), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Actor_HP : 0;
}

// The id is returned as stored, with no check that the item table has such a row.
int Res_ActorExcelData::GetRes1_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 13), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Res1_ItemID : 0;
}

int Res_ActorExcelData::GetRes1_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 14), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Res1_Num : 0;
}

int Res_ActorExcelData::GetRes2_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 15), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Res2_ItemID : 0;
}

int Res_ActorExcelData::GetRes2_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 16), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Res2_Num : 0;
}

int Res_ActorExcelData::GetRes3_ItemID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 17), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Res3_ItemID : 0;
}

int Res_ActorExcelData::GetRes3_Num(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 18), int, id);
    const Res_ActorExcelItem* row = FindRow(id);
    return row ? row->Res3_Num : 0;
}
