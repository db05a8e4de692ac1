/*
 * Builds one record per ResourceId from the save file, then applies each change to the record, the
 * save and the event bus in that order. The save key is derived from the enumerator's name in one
 * place, so loading and saving agree on it.
 */
#include "game/Script/Game/Manager/ResourceManager.h"

#include <algorithm>
#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "host/base/EnumNames.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Brask::ESDataSave;

namespace {

// Uses the enumerator's name, so renaming one loses the amount stored under the old key. A value
// without a name falls back to its number, for example "Resource_42".
std::string SaveKey(Brask::GameEnum::ResourceId id) {
    for (const auto& entry : Host::EnumNamesOf<Brask::GameEnum::ResourceId>()->Entries())
        if (entry.value == static_cast<std::int64_t>(id)) return "Resource_" + std::string(entry.name);
    return "Resource_" + std::to_string(static_cast<int>(id));
}

}  // namespace

void ResourceManager::Initial() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceManager_Initial);
    std::vector<ResourceId> ids;
    for (const auto& entry : Host::EnumNamesOf<ResourceId>()->Entries())
        ids.push_back(static_cast<ResourceId>(entry.value));
    // Sorted by value, so the list order does not depend on the order in which the names are
    // registered.
    std::sort(ids.begin(), ids.end());
    for (ResourceId id : ids) resources.emplace_back(id, ESDataSave::Inst().Load<std::int32_t>(SaveKey(id), 0));
}

// The pointer leads into the vector and dangles once `resources` grows, so use it at once and do
// not keep it.
Resource* ResourceManager::GetResourceById(ResourceId id) {
    BRASK_PATCH_HOOK(PatchNo::ResourceManager_GetResourceById, Resource*, id);
    for (Resource& r : resources)
        if (r.resourceId == id) return &r;
    return nullptr;
}

void ResourceManager::ChangeResource(ResourceId id, std::int32_t amount, bool isPlayAnim) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceManager_ChangeResource, id, amount, isPlayAnim);
    Resource* r = GetResourceById(id);
    if (!r) return;
    // Wraps like the stored 32-bit count rather than overflowing.
    r->amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(r->amount) + static_cast<std::uint32_t>(amount));
    ESDataSave::Inst().Save<std::int32_t>(SaveKey(id), r->amount);
    EventManager* events = EventManager::I();
    if (!events) return;
    // Raised for animated changes too, and without data.
    events->TriggerEvent("ShowTaskCostRes");
    if (isPlayAnim) return;
    EventData data;
    data.AddParameter("amount", amount);
    data.AddParameter("resourceId", id);
    events->TriggerEvent("UpdateResource", &data);
}
