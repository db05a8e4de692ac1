// Vyn::SDKAuthResultInfo: the account record of the current login, as the hub keeps it: the
// account token and id, its scopes and services, its expiry, the phone binding and the play-time
// fields, read from the authorize and real-name replies. The token is never logged and the record
// is never stored. A plain record; main thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/Runtime/Core/AntiAddictionInfo.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn {

struct SDKAuthResultInfo {
    // The account token; never logged.
    std::string jwt;
    std::string account_id_str;
    std::int64_t account_id = 0;
    // A phone account is named "phone:" and its number.
    std::string account_name;
    // None when the reply's member was no list.
    std::optional<std::vector<nlohmann::json>> allowed_scopes = std::vector<nlohmann::json>();
    std::optional<std::vector<nlohmann::json>> opened_services = std::vector<nlohmann::json>();
    // Seconds since 1970.
    std::int64_t expire_at = 0;
    std::string ext_info;
    bool IsBindPhone = false;
    bool is_cn_player = false;
    int anti_status = -1;
    int anti_fail_count = 0;
    bool anti_is_adult = false;
    std::int64_t anti_play_left_seconds = 0;
    std::int64_t anti_play_end_at = 0;
    std::string anti_session_id;
    bool anti_is_holiday = false;
    int anti_status_latest = -1;
    bool isPlayAllowTime = false;

    // Reads an authorize reply of `platform`'s login: the members it carries replace the fields,
    // the refresh token goes to the hub, the times to the services clock, the opened services to
    // the service switches; then the channel's profile is asked for and recorded in the login
    // history. A reply that breaks off keeps what was read before. Never throws.
    void SetAuth2Info(Login::Platform platform, const std::string& text);
    void SetAuth2Info(Login::Platform platform, const nlohmann::json* reply);
    // Reads a real-name reply (all eight play-time members, then the anti-addiction base time);
    // false (logged) when one is missing or of the wrong kind.
    bool SetRealNameInfo(const std::string& text);
    // The play-time snapshot of this record.
    AntiAddictionInfo GetAntiAddictionInfo() const;
    // The number of a phone account ("phone:" at the start of the trimmed, lower-cased name, every
    // "phone:" removed); none for other names.
    std::optional<std::string> GetAccountPhoneNumber() const;
    // "name = value" lines of the members that are no credentials.
    std::string ToString() const;
};

}  // namespace Vyn
