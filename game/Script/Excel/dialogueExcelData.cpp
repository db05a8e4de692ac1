#include "game/Script/Excel/dialogueExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
constexpr int kTable = 0;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<dialogueExcelItem>>& dialogueExcelItem::Columns() {
    static const std::vector<ExcelColumn<dialogueExcelItem>> columns = {
        {"Dialogue_ID", &dialogueExcelItem::Dialogue_ID},         {"Fgimage_Res", &dialogueExcelItem::Fgimage_Res},
        {"Dialogue_Direct", &dialogueExcelItem::Dialogue_Direct}, {"Role_Name", &dialogueExcelItem::Role_Name},
        {"NameCard_Res", &dialogueExcelItem::NameCard_Res},       {"Dialogue_Text", &dialogueExcelItem::Dialogue_Text},
    };
    return columns;
}

void dialogueExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const dialogueExcelItem* dialogueExcelData::GetdialogueExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const dialogueExcelItem*, id);
    return FindRow(id);
}

int dialogueExcelData::GetDialogue_ID(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), int, id);
    const dialogueExcelItem* row = FindRow(id);
    return row ? row->Dialogue_ID : 0;
}

std::optional<std::string> dialogueExcelData::GetFgimage_Res(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const dialogueExcelItem* row = FindRow(id)) return row->Fgimage_Res;
    return std::nullopt;
}

int dialogueExcelData::GetDialogue_Direct(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), int, id);
    const dialogueExcelItem* row = FindRow(id);
    return row ? row->Dialogue_Direct : 0;
}

std::optional<std::string> dialogueExcelData::GetRole_Name(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), std::optional<std::string>, id);
    if (const dialogueExcelItem* row = FindRow(id)) return row->Role_Name;
    return std::nullopt;
}

std::optional<std::string> dialogueExcelData::GetNameCard_Res(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), std::optional<std::string>, id);
    if (const dialogueExcelItem* row = FindRow(id)) return row->NameCard_Res;
    return std::nullopt;
}

std::optional<std::string> dialogueExcelData::GetDialogue_Text(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), std::optional<std::string>, id);
    if (const dialogueExcelItem* row = FindRow(id)) return row->Dialogue_Text;
    return std::nullopt;
}
