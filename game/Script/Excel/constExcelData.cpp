#include "game/Script/Excel/constExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
constexpr int kTable = 8;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<constExcelItem>>& constExcelItem::Columns() {
    static const std::vector<ExcelColumn<constExcelItem>> columns = {
        {"info", &constExcelItem::info},
        {"Value_Type", &constExcelItem::Value_Type},
        {"Value_String", &constExcelItem::Value_String},
        {"Value_Float", &constExcelItem::Value_Float},
    };
    return columns;
}

void constExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const constExcelItem* constExcelData::GetconstExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const constExcelItem*, id);
    return FindRow(id);
}

std::optional<std::string> constExcelData::GetInfo(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), std::optional<std::string>, id);
    if (const constExcelItem* row = FindRow(id)) return row->info;
    return std::nullopt;
}

int constExcelData::GetValue_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), int, id);
    const constExcelItem* row = FindRow(id);
    return row ? row->Value_Type : 0;
}

std::optional<std::string> constExcelData::GetValue_String(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), std::optional<std::string>, id);
    if (const constExcelItem* row = FindRow(id)) return row->Value_String;
    return std::nullopt;
}

float constExcelData::GetValue_Float(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), float, id);
    const constExcelItem* row = FindRow(id);
    return row ? row->Value_Float : 0.0f;
}
