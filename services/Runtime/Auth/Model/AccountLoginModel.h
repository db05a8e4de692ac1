// Vyn::Model::AccountLoginModel: the account-login result the login facade hands to the app, read
// from the login's success data (a JSON object text). Its tokens and phone password are never
// logged; it is never stored. A plain record; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vyn::Model {

struct AntiAddictionInfo {
    std::int32_t Status = 0;
    std::int32_t StatusLatest = 0;
    bool IsAdult = false;
    std::int64_t PlayLeftSeconds = 0;
    std::int64_t PlayEndAt = 0;
    std::int32_t FailCount = 0;
    bool IsHoliday = false;
    bool IsPlayAllowTime = false;
};

struct AccountLoginModel {
    std::optional<std::string> AccessToken;
    std::optional<std::string> Jwt;
    std::optional<std::string> IdToken;
    std::optional<std::string> AccountIdStr;
    std::int64_t AccountId = 0;
    std::optional<std::string> AccountName;
    std::optional<std::vector<std::string>> AllowedScopes;
    // Unix seconds.
    std::int64_t ExpireAt = 0;
    std::int64_t AccCreateAt = 0;
    bool IsCnPlayer = false;
    std::optional<std::string> SessionId;
    std::optional<Model::AntiAddictionInfo> AntiAddictionInfo;
    bool IsBindPhoneNumber = false;
    std::optional<std::string> ExtInfo;
    std::optional<std::string> PhonePassword;

    // The record of the data's members, keys matched exactly (an absent key keeps the default);
    // none when the text is no JSON object or a member is of the wrong kind.
    static std::optional<AccountLoginModel> FromJson(const std::string& text);
};

}  // namespace Vyn::Model
