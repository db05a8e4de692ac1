// ResourceManager: the player's stock of every resource kind, one Resource per id (None included,
// ascending), each saved under "Resource_<name>" the moment it changes and announced on the event
// bus after the save. Owned by the player manager. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Resource/Resource.h"

class ResourceManager {
public:
    using ResourceId = Brask::GameEnum::ResourceId;

    // Reads every kind's stored amount (0 when absent) and appends its record. Run once.
    void Initial();
    // The first record of `id`, or null.
    Resource* GetResourceById(ResourceId id);
    // Adds `amount` (no bounds), saves the new amount, raises "ShowTaskCostRes" and, unless
    // `isPlayAnim` (the drop's flight announces it then), "UpdateResource" with the change. An id
    // without a record does nothing.
    void ChangeResource(ResourceId id, std::int32_t amount, bool isPlayAnim);

    std::vector<Resource> resources;
};
