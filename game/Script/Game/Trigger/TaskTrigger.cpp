/*
 * Turns a physics contact into progress for the current task. OnTriggerEnter filters the collider
 * and the task, records a mark or a count in the player's task data, and then has the task look at
 * that data. Completion itself is left to TaskManger, which tests the task on its physics steps.
 */
#include "game/Script/Game/Trigger/TaskTrigger.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Trigger/TriggerPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"
#include "host/physics/Collider.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::EnumRegistration kTaskType = Host::RegisterEnum<Brask::GameEnum::TaskType>("Brask.GameEnum.TaskType");
}  // namespace

const Host::TypeRegistration TaskTrigger::reflection_ =
    Host::RegisterType<TaskTrigger>("TaskTrigger")
        .Base<Host::Behaviour>()
        .Field("taskType", &TaskTrigger::taskType)
        .Field("_actorId", &TaskTrigger::_actorId, Host::Visibility::Private)
        .Field("_triggerOnEnter", &TaskTrigger::_triggerOnEnter, Host::Visibility::Private)
        .Field("_targetTag", &TaskTrigger::_targetTag, Host::Visibility::Private);

void TaskTrigger::Awake() {
    _unit = GetComponent<::Unit>();
    // An id of 0 means unset; any other configured id wins over the unit's own.
    if (::Unit* u = _unit.Get(); u && _actorId == 0) _actorId = u->ID();
}

void TaskTrigger::OnTriggerEnter(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TaskTrigger_OnTriggerEnter);
    using TaskType = Brask::GameEnum::TaskType;
    if (!_triggerOnEnter || !other || !other->gameObject()->CompareTag(_targetTag)) return;
    TaskManger* chain = TaskManger::I();
    ITask* task = chain ? chain->CurrentTask() : nullptr;
    // Contacts made while another type of task is current are dropped and not stored for later.
    if (!task || task->IsFinished() || task->Type() != taskType) return;
    PlayerManager* player = PlayerManager::I();
    if (!player) return;
    if (taskType == TaskType::Explore) {
        player->taskDataManager.Trigger(static_cast<int>(TaskType::Explore), _actorId);
    } else if (taskType == TaskType::Collect) {
        Brask::GameData* data = Brask::GameData::I();
        // The conditional yields a temporary shared pointer, which the const reference keeps alive
        // to the end of the block.
        const auto& table = data ? data->TaskExcelData() : nullptr;
        // The count is filed under the row's second parameter, the same value TaskFactory gives
        // the collect task as its resource id.
        const int resourceKey = table ? table->GetTask_Param2(task->Id()) : 0;
        player->taskDataManager.AddCollectAmount(resourceKey, 1);
    } else {
        return;
    }
    // Must follow the recording above, or the task would evaluate its condition without this
    // contact.
    task->TriggerCondition();
}
