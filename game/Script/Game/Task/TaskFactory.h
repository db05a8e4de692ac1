// TaskFactory: turns the rows of the Task table into the tasks of the chain, in row order; a row
// whose task type is outside 1 to 15 makes no task and takes no place. Main thread (the tasks read
// the saved counters when they are made).
#pragma once

#include <memory>
#include <vector>

#include "game/Script/Excel/TaskExcelData.h"
#include "game/Script/Game/Interface/ITask.h"

class TaskFactory {
public:
    static std::vector<std::shared_ptr<ITask>> CreateTasks(const std::vector<TaskExcelItem>& rows);
    // None for a task type outside 1 to 15.
    static std::shared_ptr<ITask> CreateTask(const TaskExcelItem& row);
};
