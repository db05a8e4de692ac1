// Vyn::AuthAccountInfo: the account record of the older account interface, made anew for every
// account answer. Its token and phone password are never logged; it is never stored. A plain
// record; main thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Vyn {

struct AuthAccountInfo {
    std::string jwt;
    std::string account_id_str;
    std::int64_t account_id = 0;
    std::string account_name;
    std::string account_email;
    std::string acc_create_at;
    // Never logged.
    std::string phone_password;
    std::optional<std::vector<nlohmann::json>> allowed_scopes = std::vector<nlohmann::json>();
    std::int64_t expire_at = 0;
    std::string ext_info;
    std::string forbid_type;
    std::int64_t forbid_until = 0;
    std::int32_t error_code = 0;
    std::string error_msg;
    bool IsBindPhone = false;

    // Reads an account answer; blank text is logged and changes nothing. Never throws.
    void SetAuthAccountInfo(const std::string& text);
    // None: logged "SetAuth2Info is null".
    void SetAuth2Info(const nlohmann::json* dict);
    // The number of a phone account ("phone:" at the very start, every "phone:" removed); none
    // for other names.
    std::optional<std::string> GetAccountPhoneNumber() const;
    std::string ToString() const;
};

}  // namespace Vyn
