#include "game/Script/Excel/TriggerExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
constexpr int kTable = 10;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<TriggerExcelItem>>& TriggerExcelItem::Columns() {
    static const std::vector<ExcelColumn<TriggerExcelItem>> columns = {
        {"Trigger_Type", &TriggerExcelItem::Trigger_Type},     {"Trigger_Param1", &TriggerExcelItem::Trigger_Param1},
        {"Trigger_Param2", &TriggerExcelItem::Trigger_Param2}, {"Trigger_Param3", &TriggerExcelItem::Trigger_Param3},
        {"Event_Type", &TriggerExcelItem::Event_Type},         {"Event_Param1", &TriggerExcelItem::Event_Param1},
        {"Event_Param2", &TriggerExcelItem::Event_Param2},     {"Event_Param3", &TriggerExcelItem::Event_Param3},
    };
    return columns;
}

void TriggerExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const TriggerExcelItem* TriggerExcelData::GetTriggerExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const TriggerExcelItem*, id);
    return FindRow(id);
}

int TriggerExcelData::GetTrigger_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), int, id);
    const TriggerExcelItem* row = FindRow(id);
    return row ? row->Trigger_Type : 0;
}

int TriggerExcelData::GetTrigger_Param1(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), int, id);
    const TriggerExcelItem* row = FindRow(id);
    return row ? row->Trigger_Param1 : 0;
}

int TriggerExcelData::GetTrigger_Param2(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), int, id);
    const TriggerExcelItem* row = FindRow(id);
    return row ? row->Trigger_Param2 : 0;
}

int TriggerExcelData::GetTrigger_Param3(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), int, id);
    const TriggerExcelItem* row = FindRow(id);
    return row ? row->Trigger_Param3 : 0;
}

int TriggerExcelData::GetEvent_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const TriggerExcelItem* row = FindRow(id);
    return row ? row->Event_Type : 0;
}

std::optional<std::string> TriggerExcelData::GetEvent_Param1(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), std::optional<std::string>, id);
    if (const TriggerExcelItem* row = FindRow(id)) return row->Event_Param1;
    return std::nullopt;
}

int TriggerExcelData::GetEvent_Param2(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), int, id);
    const TriggerExcelItem* row = FindRow(id);
    return row ? row->Event_Param2 : 0;
}

int TriggerExcelData::GetEvent_Param3(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 9), int, id);
    const TriggerExcelItem* row = FindRow(id);
    return row ? row->Event_Param3 : 0;
}
