/*
 * Turns the Trigger table into a list of rules and runs the matching ones as game events arrive.
 * Start subscribes to the events, copies the table rows and lets InitialTrigger catch the world up
 * with the current task. Later events go through CheckAndTrigger, which picks rules by trigger
 * type, and then ExecuteEvent, which picks the action by event type. They share triggerConfigs:
 * its order is the run order and its positions are the indices ManualTrigger takes.
 */
#include "game/Script/Game/Trigger/TriggerSystem.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/TimelineManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Trigger/TriggerPatchNumbers.h"
#include "host/routine/RoutineHandle.h"
#include "host/routine/Waits.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using TriggerEventType = Brask::GameEnum::TriggerEventType;
using TriggerType = Brask::GameEnum::TriggerType;

const Host::TypeRegistration TriggerSystem::reflection_ =
    Host::RegisterType<TriggerSystem>("TriggerSystem").Base<Host::Behaviour>();

void TriggerSystem::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TriggerSystem_Start);
    if (EventManager* events = EventManager::I()) {
        events->StartListening("OnTaskCompleted", {this, &TriggerSystem::OnTaskCompleted});
        events->StartListening("OnEnterGame", {this, &TriggerSystem::OnEnterGame});
    }
    TaskManger* chain = TaskManger::I();
    ITask* current = chain ? chain->CurrentTask() : nullptr;
    // Without a current task the table is not loaded and nothing is replayed, but the two
    // listeners above stay registered.
    if (!current) return;
    Brask::GameData* data = Brask::GameData::I();
    const auto* table = data ? data->TriggerExcelData().get() : nullptr;
    // The rows carry no delay into the rule, so a table rule keeps the default that TriggerConfig
    // gives `delay`.
    if (table && table->items)
        for (const TriggerExcelItem& row : *table->items)
            triggerConfigs.push_back({.triggerType = static_cast<TriggerType>(row.Trigger_Type),
                                      .triggerParameter = row.Trigger_Param1,
                                      .eventType = static_cast<TriggerEventType>(row.Event_Type),
                                      .eventParameter = row.Event_Param1,
                                      .eventParameter2 = row.Event_Param2});
    InitialTrigger(current->Id());
}

void TriggerSystem::OnDestroy() {
    // The names and handler pairs have to mirror those in Start. The manager is tested because it
    // may be absent at teardown.
    if (EventManager* events = EventManager::I()) {
        events->StopListening("OnTaskCompleted", {this, &TriggerSystem::OnTaskCompleted});
        events->StopListening("OnEnterGame", {this, &TriggerSystem::OnEnterGame});
    }
}

void TriggerSystem::OnTaskCompleted(EventData* data) {
    if (data) CheckAndTrigger(data->GetParameter<int>("taskId"));
}

void TriggerSystem::OnEnterGame(EventData*) {
    // 0 is compared like a task id, so a task rule whose parameter is 0 matches here as well.
    CheckAndTrigger(0);
}

void TriggerSystem::InitialTrigger(int triggerParam) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TriggerSystem_InitialTrigger, triggerParam);
    for (const TriggerConfig& config : triggerConfigs) {
        if (config.triggerType != TriggerType::TaskFinish) continue;
        // Fog compares with "at or below" because cleared fog has to be cleared again after a
        // load, while monsters belong to one task. With current task 5, fog rules for 3 and 5 run
        // and one for 7 waits; a monster rule runs for 5 alone. This relies on task ids rising
        // along the chain. Delays are not applied in the replay.
        if (config.triggerParameter <= triggerParam && config.eventType == TriggerEventType::FogDeactivate)
            ExecuteEvent(config);
        else if (config.triggerParameter == triggerParam && config.eventType == TriggerEventType::Monster)
            ExecuteEvent(config);
    }
}

void TriggerSystem::CheckAndTrigger(int triggerParam) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TriggerSystem_CheckAndTrigger, triggerParam);
    // By index: an action may raise events whose listeners run before this returns.
    for (std::size_t i = 0; i < triggerConfigs.size(); ++i) {
        // A copy, because an action that leads to a rule being added through MutableTriggerConfigs
        // can reallocate the vector and leave a reference dangling. The size is read again on each
        // pass, so a rule appended meanwhile is visited too.
        const TriggerConfig config = triggerConfigs[i];
        switch (config.triggerType) {
            case TriggerType::TaskFinish:
                if (config.triggerParameter != triggerParam) break;
                // A positive delay moves the action into a coroutine, and the loop goes on to the
                // next rule without waiting. Zero or less runs it in place, in list order.
                if (config.delay > 0)
                    StartCoroutine(DelayExecuteEvent(config));
                else
                    ExecuteEvent(config);
                break;
            case TriggerType::TaskFinishOnce:
                if (config.triggerParameter == triggerParam) ExecuteEvent(config);
                break;
            case TriggerType::GameEnter: {
                PlayerManager* player = PlayerManager::I();
                // The parameter is not compared for this type. A missing PlayerManager counts as a
                // timeline that has not started, so the rule runs.
                if (!player || !player->StartTimeLine()) ExecuteEvent(config);
                break;
            }
            default: break;
        }
    }
}

void TriggerSystem::ManualTrigger(int configIndex) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TriggerSystem_ManualTrigger, configIndex);
    // With three rules, 0 to 2 pass while -1 and 3 return. Trigger type and delay are not
    // consulted: the action runs at once.
    if (configIndex < 0 || static_cast<std::size_t>(configIndex) >= triggerConfigs.size()) return;
    ExecuteEvent(triggerConfigs[static_cast<std::size_t>(configIndex)]);
}

void TriggerSystem::PlayTimeline(const std::string& timelineName) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TriggerSystem_PlayTimeline, timelineName);
    if (TimelineManager* timelines = TimelineManager::I())
        timelines->PlayTimeline(timelineName);
    else
        Qor::D::Error("TimelineManager未初始化！");
}

// Takes the rule by value so that the coroutine frame owns it; the caller's local copy is gone
// long before the wait ends.
Host::Routine TriggerSystem::DelayExecuteEvent(TriggerConfig config) {
    co_yield Host::WaitForSeconds(config.delay);
    ExecuteEvent(config);
}

void TriggerSystem::ExecuteEvent(const TriggerConfig& config) {
    BRASK_PATCH_HOOK_VOID(PatchNo::TriggerSystem_ExecuteEvent, config.eventParameter);
    MapManager* map = MapManager::I();
    // `eventParameter` changes meaning with the type: a timeline name, a fog name or the monsters
    // to activate. Each handled case returns, so the warning after the switch is reached only by a
    // type without a case.
    switch (config.eventType) {
        case TriggerEventType::Timeline: PlayTimeline(config.eventParameter); return;
        case TriggerEventType::FogDeactivate:
            if (!map) {
                Qor::D::Error("[TriggerSystem] MapManager未初始化！");
            } else if (!map->DeactivateFog(std::string_view(config.eventParameter), config.eventParameter2)) {
                Qor::D::Warning("[TriggerSystem] 迷雾 '" + config.eventParameter + "' 反激活失败");
            } else {
                Qor::D::Log("[TriggerSystem] 迷雾 '{0}' 反激活成功，导航代理类型: {1}", config.eventParameter,
                            config.eventParameter2);
            }
            return;
        case TriggerEventType::Monster:
            // Unlike the fog case, a missing map is passed over without a message.
            if (map) map->ActivateMonster(config.eventParameter);
            return;
    }
    Qor::D::Warning("未支持的事件类型: {0}", static_cast<int>(config.eventType));
}
