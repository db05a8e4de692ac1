// TaskExcelData: the Task configuration table (the task chain), and its row TaskExcelItem.
// Its columns follow the sheet; read-only at run time, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Script/Excel/ExcelDataBase.h"

struct TaskExcelItem : ExcelItemBase {
    int ID = 0;
    std::string TaskText;
    std::string Info;
    std::string Task_Icon;
    int Task_Type = 0;
    int Task_Param1 = 0;
    int Task_Param2 = 0;
    int Task_Param3 = 0;
    int Progress_Mark = 0;
    int ResTip_Mark = 0;
    int ToolTip_Mark = 0;
    int Start_HandTip = 0;
    int TaskTip_Time = 0;

    // The columns after ID, in sheet order.
    static const std::vector<ExcelColumn<TaskExcelItem>>& Columns();
};

class TaskExcelData : public ExcelDataBase<TaskExcelItem> {
public:
    // The sheet's name; its packaged file is "Excel/Task.json".
    static constexpr const char* SheetName = "Task";

    // Builds the lookup by row id from `items`; a repeated id throws std::invalid_argument.
    void Init();
    // The row with `id`, or null.
    const TaskExcelItem* GetTaskExcelItem(int id) const;
    // The cells of the row with `id`; for a missing id 0, 0.0 or none.
    std::optional<std::string> GetTaskText(int id) const;
    std::optional<std::string> GetInfo(int id) const;
    std::optional<std::string> GetTask_Icon(int id) const;
    int GetTask_Type(int id) const;
    int GetTask_Param1(int id) const;
    int GetTask_Param2(int id) const;
    int GetTask_Param3(int id) const;
    int GetProgress_Mark(int id) const;
    int GetResTip_Mark(int id) const;
    int GetToolTip_Mark(int id) const;
    int GetStart_HandTip(int id) const;
    int GetTaskTip_Time(int id) const;
};
