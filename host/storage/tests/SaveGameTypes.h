// The game's kinds of saved values, as the save-store tests and fuzz target register them: two
// enumerations (one 64-bit) and a record with a list inside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/base/Vector3.h"

namespace SaveTest {

enum class ItemStatus { Unavailable = 0, Available = 1, Finished = 2 };
enum class SkillState : std::int64_t { Locked = 0, Learned = 5000000000 };

struct Hero {
    std::int32_t hp = 0;
    std::string name{};
    Host::Vector3 position{};
    std::vector<ItemStatus> items{};
    int notSaved = 0;  // the reader leaves it alone
};

// Registers the types above with the save store; again is harmless.
void RegisterGameTypes();

}  // namespace SaveTest
