// Vyn::SDKGateWayResultInfo: the character record of the current character login, as the hub
// keeps it: the character's tokens and their lifetime, read from the character authorize reply.
// The tokens are never logged and the record is never stored. A plain record; main thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace Vyn {

struct SDKGateWayResultInfo {
    // The character's tokens; never logged.
    std::string character_jwt_token;
    std::string character_id_token;
    std::string account_id;
    std::string data;
    // Seconds since 1970.
    std::int64_t expire_at = 0;
    // Minutes before the same device token is uploaded again (1440 when negative).
    std::int64_t device_token_duration = -1;

    // Reads a character authorize reply; the character token also goes to the shared slot the
    // character requests read. A member of the wrong kind keeps the old value (logged). Never throws.
    void SetGateway2Info(const std::string& text);
    void SetGateway2Info(const nlohmann::json* reply);
    // "name = value" lines of the members that are no credentials.
    std::string ToString() const;
};

}  // namespace Vyn
