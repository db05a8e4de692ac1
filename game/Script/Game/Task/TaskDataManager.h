// Brask::TaskDataManager: the task chain's persistent counters and flags: destroyed (or rescued),
// submitted, picked-up and exchanged amounts, and triggered (task type, actor id) pairs. Every
// change is saved at once through the save facade; at start only what the task table names is read
// back. Owned by the player manager. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"

namespace Brask {

class TaskDataManager {
public:
    using ResourceId = GameEnum::ResourceId;

    struct DeleteData {
        int actorId = 0;
        int deleteAmount = 0;
    };
    struct SubmitData {
        ResourceId resourceId = ResourceId::None;
        int submitAmount = 0;
    };
    struct CollectData {
        int actorId = 0;
        int collectAmount = 0;
    };
    struct TriggerData {
        std::string taskKey;
        int isTrigger = 0;  // 1 triggered, 0 not
    };
    struct ExchangeData {
        ResourceId resourceId = ResourceId::None;
        int exchangeAmount = 0;
    };

    // Reads the records the task table names and logs that it is ready.
    void Initial();

    // Add: amounts below 1 are refused with a warning. Set: negatives are stored as 0.
    void AddDeleteAmount(int actorId, int amount);
    void SetDeleteAmount(int actorId, int amount);
    int GetDeleteAmount(int actorId) const;
    void TriggerDeleteDataUpdateEvent(int actorId, int amount);
    void AddSubmitAmount(ResourceId resourceId, int amount);
    void SetSubmitAmount(ResourceId resourceId, int amount);
    int GetSubmitAmount(ResourceId resourceId) const;
    void TriggerSubmitDataUpdateEvent(ResourceId resourceId, int amount);
    void AddCollectAmount(int actorId, int amount);
    void SetCollectAmount(int actorId, int amount);
    int GetCollectAmount(int actorId) const;
    void TriggerCollectDataUpdateEvent(int actorId, int amount);
    void AddExchangeAmount(ResourceId resourceId, int amount);
    void SetExchangeAmount(ResourceId resourceId, int amount);
    int GetExchangeAmount(ResourceId resourceId) const;
    void TriggerExchangeDataUpdateEvent(ResourceId resourceId, int amount);

    // "<task type>_<actor id>".
    static std::string GetTriggerKey(int taskType, int actorId);
    void SetTriggerState(const std::string& taskKey, bool state);
    void Trigger(int taskType, int actorId);
    void ResetTrigger(int taskType, int actorId);
    bool GetTriggerState(int taskType, int actorId) const;
    bool IsTriggered(int taskType, int actorId) const { return GetTriggerState(taskType, actorId); }
    bool HasAnyTriggered() const;
    int GetTriggeredCount() const;

    // The distinct Task_Param1 values above 0 of the task table, ascending.
    std::vector<int> GetKnownActorIds() const;

    const std::vector<DeleteData>& DeleteDataList() const { return _deleteDataList; }
    const std::vector<SubmitData>& SubmitDataList() const { return _submitDataList; }
    const std::vector<CollectData>& CollectDataList() const { return _collectDataList; }
    const std::vector<TriggerData>& TriggerDataList() const { return _triggerDataList; }
    const std::vector<ExchangeData>& ExchangeDataList() const { return _exchangeDataList; }
    std::string GetDataStatistics() const;

    // Empties the records and deletes their keys from the save file.
    void ClearAllData();
    void ClearLocalStorage();

private:
    // The trigger keys of the task table's rows, in row order, each once.
    std::vector<std::string> TableTriggerKeys() const;

    std::vector<DeleteData> _deleteDataList;
    std::vector<SubmitData> _submitDataList;
    std::vector<CollectData> _collectDataList;
    std::vector<TriggerData> _triggerDataList;
    std::vector<ExchangeData> _exchangeDataList;
    // Key to index in the list of the same kind.
    std::unordered_map<int, std::size_t> _deleteDataCache;
    std::unordered_map<ResourceId, std::size_t> _submitDataCache;
    std::unordered_map<int, std::size_t> _collectDataCache;
    std::unordered_map<std::string, std::size_t> _triggerDataCache;
    std::unordered_map<ResourceId, std::size_t> _exchangeDataCache;
};

}  // namespace Brask
