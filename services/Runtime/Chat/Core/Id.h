// Vyn::Chat::Id: the ids chat messages and pings carry. A short id is 22 characters of standard
// Base64 over a new random GUID's bytes in the mixed-endian order (the first three fields
// little-endian), its two padding characters dropped; GetNextId gives the kind `Type` names, and
// Numeric ids count up from 1 behind `Prefix`. Any thread (the counter is atomic; set Type and
// Prefix before use).
#pragma once

#include <cstdint>
#include <string>

#include "host/base/EnumNames.h"

namespace Vyn::Chat {

enum class IdType : std::int32_t { Numeric = 0, Guid = 1, ShortGuid = 2 };
HOST_ENUM_NAMES(IdType, Numeric, Guid, ShortGuid);

class Id {
public:
    static std::string GenerateShortGuid();
    static std::string GetNextId();
    // The numeric counter back to 0.
    static void Reset();

    // Process-wide: the app's id scheme, chosen once; numeric ids need only be distinct in the process.
    static IdType Type;
    static std::string Prefix;
};

}  // namespace Vyn::Chat
