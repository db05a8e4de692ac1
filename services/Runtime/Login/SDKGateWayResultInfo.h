// Vyn::SDKGateWayResultInfo: the last character authorization, as the hub keeps it: the
// character's tokens and their lifetime. A plain record; main thread.
#pragma once

#include <cstdint>
#include <string>

namespace Vyn {

struct SDKGateWayResultInfo {
    // The character's tokens; never logged.
    std::string character_jwt_token;
    std::string character_id_token;
    std::string account_id;
    std::int64_t device_token_duration = 0;
    // Seconds since 1970.
    std::int64_t expire_at = 0;
};

}  // namespace Vyn
