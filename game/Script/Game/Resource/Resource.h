// Resource: one resource amount, a resource id and a signed amount. The player's stock keeps one
// per id, drops and tips carry one. A plain value; any thread.
#pragma once

#include <cstdint>

#include "game/Script/Game/Enum/GameEnum.h"

class Resource {
public:
    Resource() = default;
    Resource(Brask::GameEnum::ResourceId id, std::int32_t value) : resourceId(id), amount(value) {}

    Brask::GameEnum::ResourceId resourceId = Brask::GameEnum::ResourceId::None;
    std::int32_t amount = 0;
};
