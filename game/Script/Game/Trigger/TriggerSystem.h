// TriggerSystem: the scene component that ties the task chain to the world by the Trigger table's
// rules. On its first frame it listens to "OnTaskCompleted" and "OnEnterGame" and, when the chain
// has a current task, loads the rules and replays what the saved progress has unlocked (the fog of
// every finished-task rule up to the current task, the monster group of the current one). A
// completion runs the rules of that task; game entry, like every completion, runs the game-entry
// rules while the opening timeline has not been started. It must start after the chain is built.
// Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Trigger/TriggerConfig.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class EventData;

class TriggerSystem : public Host::Behaviour {
public:
    // After the chain runner (order 0), whose first frame builds the chain.
    static constexpr int ExecutionOrder = 100;

    // Every rule against one occasion (a completed task's id, 0 for game entry), in list order.
    void CheckAndTrigger(int triggerParam);
    // The start replay for the current task's id.
    void InitialTrigger(int triggerParam);
    void PlayTimeline(const std::string& timelineName);
    // The action of the rule at `configIndex`; nothing outside the list.
    void ManualTrigger(int configIndex);

    const std::vector<TriggerConfig>& TriggerConfigs() const { return triggerConfigs; }
    // The rules for code to add to (after the table's, which the first frame loads).
    std::vector<TriggerConfig>& MutableTriggerConfigs() { return triggerConfigs; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void OnTaskCompleted(EventData* data);
    void OnEnterGame(EventData* data);
    void ExecuteEvent(const TriggerConfig& config);
    // The action of a rule that waits its delay first; stopped with the component.
    Host::Routine DelayExecuteEvent(TriggerConfig config);
    std::vector<TriggerConfig> triggerConfigs;
};
