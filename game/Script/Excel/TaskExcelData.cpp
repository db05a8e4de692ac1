#include "game/Script/Excel/TaskExcelData.h"

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace {
constexpr int kTable = 3;
using Brask::HotFix::PatchNo::Table;
}  // namespace

const std::vector<ExcelColumn<TaskExcelItem>>& TaskExcelItem::Columns() {
    static const std::vector<ExcelColumn<TaskExcelItem>> columns = {
        {"TaskText", &TaskExcelItem::TaskText},           {"Info", &TaskExcelItem::Info},
        {"Task_Icon", &TaskExcelItem::Task_Icon},         {"Task_Type", &TaskExcelItem::Task_Type},
        {"Task_Param1", &TaskExcelItem::Task_Param1},     {"Task_Param2", &TaskExcelItem::Task_Param2},
        {"Task_Param3", &TaskExcelItem::Task_Param3},     {"Progress_Mark", &TaskExcelItem::Progress_Mark},
        {"ResTip_Mark", &TaskExcelItem::ResTip_Mark},     {"ToolTip_Mark", &TaskExcelItem::ToolTip_Mark},
        {"Start_HandTip", &TaskExcelItem::Start_HandTip}, {"TaskTip_Time", &TaskExcelItem::TaskTip_Time},
    };
    return columns;
}

void TaskExcelData::Init() {
    BRASK_PATCH_HOOK_VOID(Table(kTable, 0));
    InitRows();
}

const TaskExcelItem* TaskExcelData::GetTaskExcelItem(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 1), const TaskExcelItem*, id);
    return FindRow(id);
}

std::optional<std::string> TaskExcelData::GetTaskText(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 2), std::optional<std::string>, id);
    if (const TaskExcelItem* row = FindRow(id)) return row->TaskText;
    return std::nullopt;
}

std::optional<std::string> TaskExcelData::GetInfo(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 3), std::optional<std::string>, id);
    if (const TaskExcelItem* row = FindRow(id)) return row->Info;
    return std::nullopt;
}

std::optional<std::string> TaskExcelData::GetTask_Icon(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 4), std::optional<std::string>, id);
    if (const TaskExcelItem* row = FindRow(id)) return row->Task_Icon;
    return std::nullopt;
}

int TaskExcelData::GetTask_Type(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 5), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->Task_Type : 0;
}

int TaskExcelData::GetTask_Param1(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 6), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->Task_Param1 : 0;
}

int TaskExcelData::GetTask_Param2(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 7), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->Task_Param2 : 0;
}

int TaskExcelData::GetTask_Param3(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 8), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->Task_Param3 : 0;
}

int TaskExcelData::GetProgress_Mark(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 9), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->Progress_Mark : 0;
}

int TaskExcelData::GetResTip_Mark(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 10), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->ResTip_Mark : 0;
}

int TaskExcelData::GetToolTip_Mark(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 11), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->ToolTip_Mark : 0;
}

int TaskExcelData::GetStart_HandTip(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 12), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->Start_HandTip : 0;
}

int TaskExcelData::GetTaskTip_Time(int id) const {
    BRASK_PATCH_HOOK(Table(kTable, 13), int, id);
    const TaskExcelItem* row = FindRow(id);
    return row ? row->TaskTip_Time : 0;
}
