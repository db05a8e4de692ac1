#include "game/Script/Excel/TextExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
constexpr int kTable = 6;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<TextExcelItem>>& TextExcelItem::Columns() {
    static const std::vector<ExcelColumn<TextExcelItem>> columns = {
        {"info", &TextExcelItem::info},
        {"EN_Text", &TextExcelItem::EN_Text},
    };
    return columns;
}

void TextExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const TextExcelItem* TextExcelData::GetTextExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const TextExcelItem*, id);
    return FindRow(id);
}

std::optional<std::string> TextExcelData::GetInfo(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), std::optional<std::string>, id);
    if (const TextExcelItem* row = FindRow(id)) return row->info;
    return std::nullopt;
}

std::optional<std::string> TextExcelData::GetEN_Text(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const TextExcelItem* row = FindRow(id)) return row->EN_Text;
    return std::nullopt;
}
