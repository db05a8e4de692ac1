/*
 * Switches two sub-panels and plays a clip, both steered by the "animName" parameter of the
 * "PlayTaskAnim" event. Start subscribes and OnDestroy unsubscribes; in between, the event handler
 * calls one of the two public methods and then plays the clip.
 */
#include "game/Script/Game/UI/UI_Task.h"

#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Task::reflection_ = Host::RegisterType<UI_Task>("UI_Task")
                                                        .Base<Host::Behaviour>()
                                                        .Field("_taskResRoot", &UI_Task::_taskResRoot)
                                                        .Field("_taskToolRoot", &UI_Task::_taskToolRoot)
                                                        .Field("_taskAnimation", &UI_Task::_taskAnimation)
                                                        .Method("ShowTaskTips", &UI_Task::ShowTaskTips)
                                                        .Method("ShowTaskHideAll", &UI_Task::ShowTaskHideAll);

void UI_Task::Start() {
    if (EventManager* events = EventManager::I()) {
        events->StartListening("PlayTaskAnim", {this, &UI_Task::PlayTaskAnim});
        subscribed_ = true;
    }
}

void UI_Task::OnDestroy() {
    // The flag keeps this to a subscription that Start really made, and clearing it afterwards
    // prevents a second removal.
    if (EventManager* events = EventManager::I(); events && subscribed_)
        events->StopListening("PlayTaskAnim", {this, &UI_Task::PlayTaskAnim});
    subscribed_ = false;
}

void UI_Task::PlayTaskAnim(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Task_PlayTaskAnim, data);
    if (!data) return;
    const auto animName = data->GetParameter<std::string>("animName");
    Host::Animation* animation = _taskAnimation.Get();
    if (!animation) return;
    // The sub-panels are set before the clip plays, so it starts on the right content. Another
    // name leaves them as they are and is simply played.
    if (animName == "TaskStart")
        ShowTaskHideAll();
    else if (animName == "TaskFinish")
        ShowTaskTips();
    animation->Play(animName);
}

void UI_Task::ShowTaskTips() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Task_ShowTaskTips);
    TaskManger* chain = TaskManger::I();
    ITask* task = chain ? chain->CurrentTask() : nullptr;
    if (!task) return;
    const TaskExcelItem* row = nullptr;
    // The row stays null when the game data, the table or the task's entry is missing; both
    // sub-panels are then hidden, yet "ShowTaskInfo" is still raised.
    if (Brask::GameData* data = Brask::GameData::I())
        if (const auto& table = data->TaskExcelData()) row = table->GetTaskExcelItem(task->Id());
    // Just the mark value 1 shows a sub-panel: with ResTip_Mark 1 and ToolTip_Mark 0 the first
    // appears and the second hides.
    if (Host::GameObject* res = _taskResRoot.Get()) res->SetActive(row && row->ResTip_Mark == 1);
    if (Host::GameObject* tool = _taskToolRoot.Get()) tool->SetActive(row && row->ToolTip_Mark == 1);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowTaskInfo");
}

void UI_Task::ShowTaskHideAll() {
    if (Host::GameObject* res = _taskResRoot.Get()) res->SetActive(false);
    if (Host::GameObject* tool = _taskToolRoot.Get()) tool->SetActive(false);
}
