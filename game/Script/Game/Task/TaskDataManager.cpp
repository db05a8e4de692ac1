/*
 * Keeps five kinds of records in lists, each with a cache from key to list index, and writes each
 * change through to ESDataSave under a prefixed key. The four counters share the Change, Amount,
 * LoadList and Rebuild templates, steered by member pointers and a CounterTexts; triggers share
 * the loading but have their own setter. Initial fills the lists from the save and then builds the
 * caches, so it has to run before the getters can answer with saved values. Loading does not list
 * the save: it probes keys built from the task table and the ResourceId names.
 */
#include "game/Script/Game/Task/TaskDataManager.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "common/Runtime/Debug/D.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/GameData.h"
#include "host/base/EnumNames.h"

namespace Brask {

using Qor::D;
using ResourceId = TaskDataManager::ResourceId;

namespace {

// The texts and the key prefix of one counter kind.
struct CounterTexts {
    // Part of the saved key, so changing it leaves earlier amounts under keys that are no longer
    // read.
    const char* prefix;
    // Takes the refused amount as {0}; the three texts after it take the id as {0} and an amount
    // as {1}.
    const char* refused;
    const char* updated;
    const char* added;
    const char* notice;
};

constexpr CounterTexts kDelete{"DeleteData_", "[TaskDataManager] 删除数量必须大于0: {0}",
                               "[TaskDataManager] 更新删除数据: ActorId={0}, 新总数={1}",
                               "[TaskDataManager] 新增删除数据: ActorId={0}, 数量={1}",
                               "[TaskDataManager] 删除数据更新事件: ActorId={0}, Amount={1}"};
constexpr CounterTexts kSubmit{"SubmitData_", "[TaskDataManager] 提交数量必须大于0: {0}",
                               "[TaskDataManager] 更新提交数据: ResourceId={0}, 新总数={1}",
                               "[TaskDataManager] 新增提交数据: ResourceId={0}, 数量={1}",
                               "[TaskDataManager] 提交数据更新事件: ResourceId={0}, Amount={1}"};
constexpr CounterTexts kCollect{"CollectData_", "[TaskDataManager] 拾取数量必须大于0: {0}",
                                "[TaskDataManager] 更新拾取数据: ActorId={0}, 新总数={1}",
                                "[TaskDataManager] 新增拾取数据: ActorId={0}, 数量={1}",
                                "[TaskDataManager] 拾取数据更新事件: ActorId={0}, Amount={1}"};
constexpr CounterTexts kExchange{"ExchangeData_", "[TaskDataManager] 兑换数量必须大于0: {0}",
                                 "[TaskDataManager] 更新兑换数据: ResourceId={0}, 新总数={1}",
                                 "[TaskDataManager] 新增兑换数据: ResourceId={0}, 数量={1}",
                                 "[TaskDataManager] 兑换数据更新事件: ResourceId={0}, Amount={1}"};
// Triggers have only a prefix here, since SetTriggerState carries its own log texts.
constexpr const char* kTriggerPrefix = "TriggerData_";

// Lets the templates treat string keys like the other ids. It returns its argument by reference,
// so the caller's string has to outlive the result.
const std::string& IdText(const std::string& key) {
    return key;
}

std::string IdText(int id) {
    return std::to_string(id);
}

// The resource's name goes into the save key, so renaming an enum entry cuts it off from its saved
// amount. A value without a name falls back to its number.
std::string IdText(ResourceId id) {
    for (const auto& entry : Host::EnumNamesOf<ResourceId>()->Entries())
        if (entry.value == static_cast<std::int64_t>(id)) return std::string(entry.name);
    return std::to_string(static_cast<int>(id));
}

// The resource kinds in ascending order.
std::vector<ResourceId> ResourceIds() {
    std::vector<ResourceId> ids;
    for (const auto& entry : Host::EnumNamesOf<ResourceId>()->Entries())
        ids.push_back(static_cast<ResourceId>(entry.value));
    // Sorted so that the loaded lists follow the enum values, whatever order the name table has.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Null when the game data or its task table is not there; callers then carry on as with a table
// without rows.
const ::TaskExcelData* TaskTable() {
    GameData* data = GameData::I();
    return data && data->TaskExcelData() ? data->TaskExcelData().get() : nullptr;
}

// Adds to (or sets, with `set`) the record of `id`, creating it, and saves its key.
template <typename Record, typename Id>
void Change(std::vector<Record>& list, std::unordered_map<Id, std::size_t>& cache, Id Record::*idField,
            int Record::*amountField, const CounterTexts& texts, Id id, int amount, bool set) {
    auto it = cache.find(id);
    int stored;
    // Kept apart from the iterator because the emplace below can rehash the map and invalidate it,
    // while the log at the end still needs the answer.
    bool existed = it != cache.end();
    if (existed) {
        Record& record = list[it->second];
        // With a stored 3, adding 2 gives 5, setting 2 gives 2 and setting -2 gives 0.
        record.*amountField = set ? std::max(amount, 0) : record.*amountField + amount;
        stored = record.*amountField;
    } else {
        Record record{};
        record.*idField = id;
        record.*amountField = set ? std::max(amount, 0) : amount;
        stored = record.*amountField;
        // The size before push_back is the index the new record is about to get, so these two
        // lines must keep their order.
        cache.emplace(id, list.size());
        list.push_back(record);
    }
    // Saves the new total, not the step, so loading needs just one read per key.
    ESDataSave::Inst().Save(texts.prefix + IdText(id), stored);
    // A set logs only the closing notice; an add also logs whether the record was new, with the
    // step for a new one and the total for a known one.
    if (!set) {
        if (existed)
            D::Log(texts.updated, IdText(id), stored);
        else
            D::Log(texts.added, IdText(id), amount);
    }
    D::Log(texts.notice, IdText(id), stored);
}

template <typename Record, typename Id>
int Amount(const std::vector<Record>& list, const std::unordered_map<Id, std::size_t>& cache, int Record::*amountField,
           Id id) {
    // Looks up with find so that asking about an unknown id gives 0 without creating a record.
    const auto it = cache.find(id);
    return it == cache.end() ? 0 : list[it->second].*amountField;
}

// Reads the records of `ids` whose stored amount reaches `least`.
template <typename Record, typename Id>
void LoadList(std::vector<Record>& list, Id Record::*idField, int Record::*amountField, const CounterTexts& texts,
              const std::vector<Id>& ids, int least) {
    // Cleared first so that loading again replaces the records instead of doubling them.
    list.clear();
    for (const Id& id : ids) {
        // An absent key loads as 0, so with a least of 1 it is skipped just like a saved 0.
        // Nothing is lost by that, as a missing record also reads as 0.
        const int amount = ESDataSave::Inst().Load(texts.prefix + IdText(id), 0);
        if (amount < least) continue;
        Record record{};
        record.*idField = id;
        record.*amountField = amount;
        list.push_back(record);
    }
}

template <typename Record, typename Id>
void Rebuild(const std::vector<Record>& list, std::unordered_map<Id, std::size_t>& cache, Id Record::*idField) {
    cache.clear();
    // Indexes stay valid after this because records are only appended or all cleared together, not
    // erased one by one. Erasing or sorting a list would need another rebuild.
    for (std::size_t i = 0; i < list.size(); ++i) cache[list[i].*idField] = i;
}

void DeleteIfPresent(const std::string& key) {
    auto& save = ESDataSave::Inst();
    if (save.KeyExists(key)) save.DeleteKey(key);
}

}  // namespace

// Loads all lists before building the caches, since a cache entry is a position in the finished
// list. Records held in memory are replaced by what the save holds.
void TaskDataManager::Initial() {
    LoadList(_deleteDataList, &DeleteData::actorId, &DeleteData::deleteAmount, kDelete, GetKnownActorIds(), 1);
    LoadList(_submitDataList, &SubmitData::resourceId, &SubmitData::submitAmount, kSubmit, ResourceIds(), 1);
    LoadList(_collectDataList, &CollectData::actorId, &CollectData::collectAmount, kCollect, GetKnownActorIds(), 1);
    // The flag is loaded like an amount: a saved 1 passes the least of 1, and a saved 0 is left
    // out and reads as not triggered. LoadList uses only the prefix, so the other texts are empty.
    LoadList(_triggerDataList, &TriggerData::taskKey, &TriggerData::isTrigger,
             CounterTexts{kTriggerPrefix, "", "", "", ""}, TableTriggerKeys(), 1);
    D::Log("[TaskDataManager] 从任务表获取到 {0} 个触发键值组合", static_cast<int>(TableTriggerKeys().size()));
    LoadList(_exchangeDataList, &ExchangeData::resourceId, &ExchangeData::exchangeAmount, kExchange, ResourceIds(), 1);
    Rebuild(_deleteDataList, _deleteDataCache, &DeleteData::actorId);
    Rebuild(_submitDataList, _submitDataCache, &SubmitData::resourceId);
    Rebuild(_collectDataList, _collectDataCache, &CollectData::actorId);
    Rebuild(_triggerDataList, _triggerDataCache, &TriggerData::taskKey);
    Rebuild(_exchangeDataList, _exchangeDataCache, &ExchangeData::resourceId);
    D::Log("[TaskDataManager] 任务数据管理器初始化完成");
}

void TaskDataManager::AddDeleteAmount(int actorId, int amount) {
    // Refuses 0 as well as negatives; lowering a count is left to the setter.
    if (amount < 1) return D::Warning(kDelete.refused, amount);
    Change(_deleteDataList, _deleteDataCache, &DeleteData::actorId, &DeleteData::deleteAmount, kDelete, actorId, amount,
           false);
}
// Skips the check for amounts below 1, so 0 can reset a count. That record stays in memory and in
// the save as 0, but the next Initial does not load it.
void TaskDataManager::SetDeleteAmount(int actorId, int amount) {
    Change(_deleteDataList, _deleteDataCache, &DeleteData::actorId, &DeleteData::deleteAmount, kDelete, actorId, amount,
           true);
}
int TaskDataManager::GetDeleteAmount(int actorId) const {
    return Amount(_deleteDataList, _deleteDataCache, &DeleteData::deleteAmount, actorId);
}
// Only writes the log line; it changes no record, saves nothing and calls no listener. The three
// methods like it below do the same for their kinds.
void TaskDataManager::TriggerDeleteDataUpdateEvent(int actorId, int amount) {
    D::Log(kDelete.notice, IdText(actorId), amount);
}

// Keyed by resource alone, so everything submitted of one resource adds to a single total,
// whichever actor received it.
void TaskDataManager::AddSubmitAmount(ResourceId resourceId, int amount) {
    if (amount < 1) return D::Warning(kSubmit.refused, amount);
    Change(_submitDataList, _submitDataCache, &SubmitData::resourceId, &SubmitData::submitAmount, kSubmit, resourceId,
           amount, false);
}
void TaskDataManager::SetSubmitAmount(ResourceId resourceId, int amount) {
    Change(_submitDataList, _submitDataCache, &SubmitData::resourceId, &SubmitData::submitAmount, kSubmit, resourceId,
           amount, true);
}
int TaskDataManager::GetSubmitAmount(ResourceId resourceId) const {
    return Amount(_submitDataList, _submitDataCache, &SubmitData::submitAmount, resourceId);
}
void TaskDataManager::TriggerSubmitDataUpdateEvent(ResourceId resourceId, int amount) {
    D::Log(kSubmit.notice, IdText(resourceId), amount);
}

// Uses the same actor ids as the delete counter but its own list and key prefix, so picking up and
// destroying the same actor do not mix.
void TaskDataManager::AddCollectAmount(int actorId, int amount) {
    if (amount < 1) return D::Warning(kCollect.refused, amount);
    Change(_collectDataList, _collectDataCache, &CollectData::actorId, &CollectData::collectAmount, kCollect, actorId,
           amount, false);
}
void TaskDataManager::SetCollectAmount(int actorId, int amount) {
    Change(_collectDataList, _collectDataCache, &CollectData::actorId, &CollectData::collectAmount, kCollect, actorId,
           amount, true);
}
int TaskDataManager::GetCollectAmount(int actorId) const {
    return Amount(_collectDataList, _collectDataCache, &CollectData::collectAmount, actorId);
}
void TaskDataManager::TriggerCollectDataUpdateEvent(int actorId, int amount) {
    D::Log(kCollect.notice, IdText(actorId), amount);
}

// Keyed by resource like the submitted amounts, under its own prefix, so an exchange does not move
// the submitted total.
void TaskDataManager::AddExchangeAmount(ResourceId resourceId, int amount) {
    if (amount < 1) return D::Warning(kExchange.refused, amount);
    Change(_exchangeDataList, _exchangeDataCache, &ExchangeData::resourceId, &ExchangeData::exchangeAmount, kExchange,
           resourceId, amount, false);
}
void TaskDataManager::SetExchangeAmount(ResourceId resourceId, int amount) {
    Change(_exchangeDataList, _exchangeDataCache, &ExchangeData::resourceId, &ExchangeData::exchangeAmount, kExchange,
           resourceId, amount, true);
}
int TaskDataManager::GetExchangeAmount(ResourceId resourceId) const {
    return Amount(_exchangeDataList, _exchangeDataCache, &ExchangeData::exchangeAmount, resourceId);
}
void TaskDataManager::TriggerExchangeDataUpdateEvent(ResourceId resourceId, int amount) {
    D::Log(kExchange.notice, IdText(resourceId), amount);
}

// Type 3 with actor 12 gives "3_12". The separator keeps pairs apart that would otherwise join to
// the same digits, such as 1 with 23 and 12 with 3.
std::string TaskDataManager::GetTriggerKey(int taskType, int actorId) {
    return std::to_string(taskType) + "_" + std::to_string(actorId);
}

void TaskDataManager::SetTriggerState(const std::string& taskKey, bool state) {
    // Stored as an int because the loader reads and compares int amounts.
    const int flag = state ? 1 : 0;
    const auto it = _triggerDataCache.find(taskKey);
    const bool existed = it != _triggerDataCache.end();
    if (existed) {
        _triggerDataList[it->second].isTrigger = flag;
    } else {
        // As in Change, the index is taken from the size before the record is appended.
        _triggerDataCache.emplace(taskKey, _triggerDataList.size());
        _triggerDataList.push_back({taskKey, flag});
    }
    // Saved even when the state did not change; the key must match the one LoadList builds, prefix
    // plus task key.
    ESDataSave::Inst().Save(kTriggerPrefix + taskKey, flag);
    if (existed)
        D::Log("[TaskDataManager] 更新触发状态: taskKey={0}, 状态={1}", taskKey, flag);
    else
        D::Log("[TaskDataManager] 新增触发数据: taskType={0}, 状态={1}", taskKey, flag);
    D::Log("[TaskDataManager] 触发数据更新事件: ActorId={0}, IsTriggered={1}", taskKey, state);
}

void TaskDataManager::Trigger(int taskType, int actorId) {
    SetTriggerState(GetTriggerKey(taskType, actorId), true);
}

// Leaves the record in place with 0 instead of erasing it, which keeps the cached indexes of the
// later records right.
void TaskDataManager::ResetTrigger(int taskType, int actorId) {
    SetTriggerState(GetTriggerKey(taskType, actorId), false);
}

bool TaskDataManager::GetTriggerState(int taskType, int actorId) const {
    const auto it = _triggerDataCache.find(GetTriggerKey(taskType, actorId));
    // A reset record and a missing one both answer false.
    return it != _triggerDataCache.end() && _triggerDataList[it->second].isTrigger == 1;
}

bool TaskDataManager::HasAnyTriggered() const {
    return GetTriggeredCount() > 0;
}

int TaskDataManager::GetTriggeredCount() const {
    // Counts flags rather than taking the list's size, because reset records remain in the list.
    return static_cast<int>(std::count_if(_triggerDataList.begin(), _triggerDataList.end(),
                                          [](const TriggerData& t) { return t.isTrigger == 1; }));
}

// The set both removes duplicates and sorts: rows with 5, 3, 5 and 0 give 3, 5. Initial probes the
// save for these ids only, so an amount saved for an actor the table does not name is not read
// back.
std::vector<int> TaskDataManager::GetKnownActorIds() const {
    std::set<int> ids;
    if (const ::TaskExcelData* table = TaskTable(); table && table->items)
        for (const auto& row : *table->items)
            if (row.Task_Param1 > 0) ids.insert(row.Task_Param1);
    D::Log("[TaskDataManager] 从任务表获取到 {0} 个角色ID", static_cast<int>(ids.size()));
    return {ids.begin(), ids.end()};
}

std::vector<std::string> TaskDataManager::TableTriggerKeys() const {
    std::vector<std::string> keys;
    // Decides whether a key is new, while the vector keeps row order. Unlike GetKnownActorIds,
    // rows whose Task_Param1 is 0 or less are kept too.
    std::unordered_set<std::string> seen;
    if (const ::TaskExcelData* table = TaskTable(); table && table->items)
        for (const auto& row : *table->items)
            if (std::string key = GetTriggerKey(row.Task_Type, row.Task_Param1); seen.insert(key).second)
                keys.push_back(std::move(key));
    return keys;
}

// Gives numbers of records, not sums of amounts; records standing at 0 are counted as well.
std::string TaskDataManager::GetDataStatistics() const {
    return "删除数据: " + std::to_string(_deleteDataList.size()) +
           " 项, 提交数据: " + std::to_string(_submitDataList.size()) +
           " 项, 拾取数据: " + std::to_string(_collectDataList.size()) +
           " 项, 触发数据: " + std::to_string(_triggerDataList.size()) +
           " 项, 兑换数据: " + std::to_string(_exchangeDataList.size()) + " 项";
}

// Lists and caches have to be emptied together: an index left in a cache would point past the end
// of its emptied list.
void TaskDataManager::ClearAllData() {
    _deleteDataList.clear();
    _submitDataList.clear();
    _collectDataList.clear();
    _triggerDataList.clear();
    _exchangeDataList.clear();
    _deleteDataCache.clear();
    _submitDataCache.clear();
    _collectDataCache.clear();
    _triggerDataCache.clear();
    _exchangeDataCache.clear();
    ClearLocalStorage();
    D::Log("[TaskDataManager] 所有数据已清空");
}

// Rebuilds the keys from the task table and the resource names, as loading does, so it does not
// depend on the lists being filled. Called on its own it leaves the records in memory, and the
// next change to one writes its key again.
void TaskDataManager::ClearLocalStorage() {
    // Actor ids serve both the delete and the collect counter, so one pass removes both keys.
    for (const int id : GetKnownActorIds()) {
        DeleteIfPresent(kDelete.prefix + IdText(id));
        DeleteIfPresent(kCollect.prefix + IdText(id));
    }
    for (const std::string& key : TableTriggerKeys()) DeleteIfPresent(kTriggerPrefix + key);
    for (const ResourceId id : ResourceIds()) DeleteIfPresent(kSubmit.prefix + IdText(id));
    for (const ResourceId id : ResourceIds()) DeleteIfPresent(kExchange.prefix + IdText(id));
}

}  // namespace Brask
