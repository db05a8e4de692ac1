/*
 * Maps each Task table row to a task object by its numeric type. CreateTasks walks the rows and
 * keeps what CreateTask returns, dropping null results, so the chain never holds an empty pointer.
 * CreateTask passes the row id and first parameter to every task and reads the other two
 * parameters according to the type.
 */
#include "game/Script/Game/Task/TaskFactory.h"

#include "game/Script/Game/Task/ActivateTask.h"
#include "game/Script/Game/Task/AthenaUpgradeTask.h"
#include "game/Script/Game/Task/CollectTask.h"
#include "game/Script/Game/Task/DefendTask.h"
#include "game/Script/Game/Task/DeliverTask.h"
#include "game/Script/Game/Task/DestroyTask.h"
#include "game/Script/Game/Task/ExchangeTask.h"
#include "game/Script/Game/Task/ExploreTask.h"
#include "game/Script/Game/Task/FinishTask.h"
#include "game/Script/Game/Task/GemsTask.h"
#include "game/Script/Game/Task/PrayTask.h"
#include "game/Script/Game/Task/RepairTask.h"
#include "game/Script/Game/Task/RescueVillagerTask.h"
#include "game/Script/Game/Task/UpgradeTask.h"
#include "game/Script/Game/Task/WeaponUpgradeTask.h"

std::vector<std::shared_ptr<ITask>> TaskFactory::CreateTasks(const std::vector<TaskExcelItem>& rows) {
    std::vector<std::shared_ptr<ITask>> tasks;
    // Skipped rows leave no gap, so a task's index can be lower than its row's: types 1, 99, 3
    // give two tasks, with the third row at index 1. TaskManger saves its position as such an
    // index, so a row inserted earlier shifts what a stored position points to.
    for (const TaskExcelItem& row : rows)
        if (std::shared_ptr<ITask> task = CreateTask(row)) tasks.push_back(std::move(task));
    return tasks;
}

std::shared_ptr<ITask> TaskFactory::CreateTask(const TaskExcelItem& row) {
    using R = Brask::GameEnum::ResourceId;
    const int id = row.ID;
    const int actor = row.Task_Param1;
    // Types 4, 6 and 13 read this as a resource id; types 3, 5, 8, 9, 10 and 15 ignore it.
    const int p2 = row.Task_Param2;
    const int p3 = row.Task_Param3;
    switch (row.Task_Type) {
        case 1: return std::make_shared<DestroyTask>(id, actor, p2);
        case 2: return std::make_shared<UpgradeTask>(id, actor, p2);
        case 3: return std::make_shared<ExploreTask>(id, actor);
        // The cast checks nothing, so a table value without a matching enumerator passes through
        // as it is.
        case 4: return std::make_shared<DeliverTask>(id, actor, static_cast<R>(p2), p3);
        case 5: return std::make_shared<FinishTask>(id, actor);
        case 6: return std::make_shared<CollectTask>(id, actor, static_cast<R>(p2), p3);
        case 7: return std::make_shared<RescueVillagerTask>(id, actor, p2);
        case 8: return std::make_shared<RepairTask>(id, actor);
        case 9: return std::make_shared<ActivateTask>(id, actor);
        case 10: return std::make_shared<DefendTask>(id, actor);
        case 11: return std::make_shared<WeaponUpgradeTask>(id, actor, p2);
        case 12: return std::make_shared<ExchangeTask>(id, actor, p2);
        case 13: return std::make_shared<PrayTask>(id, actor, static_cast<R>(p2));
        case 14: return std::make_shared<AthenaUpgradeTask>(id, actor, p2);
        case 15: return std::make_shared<GemsTask>(id, actor);
        default: return nullptr;
    }
}
