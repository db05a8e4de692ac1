#include "services/Runtime/Auth/Model/AccountLoginModel.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/Runtime/Auth/ReplyValues.h"

namespace Vyn::Model {

namespace {

using nlohmann::json;
namespace RV = ReplyValues;

void Text(const json& object, const char* key, std::optional<std::string>& field) {
    if (const json* value = RV::Find(object, key); value && !value->is_null()) {
        if (!value->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
        field = value->get<std::string>();
    }
}
template <typename Field, typename Read>
void Number(const json& object, const char* key, Field& field, Read read) {
    if (const json* value = RV::Find(object, key)) field = read(*value);
}

}  // namespace

std::optional<AccountLoginModel> AccountLoginModel::FromJson(const std::string& text) {
    std::string error;
    const auto data = RV::Parse(text, error);
    if (!data || !data->is_object()) return std::nullopt;
    try {
        AccountLoginModel model;
        Text(*data, "access_token", model.AccessToken);
        Text(*data, "jwt", model.Jwt);
        Text(*data, "id_token", model.IdToken);
        Text(*data, "account_id_str", model.AccountIdStr);
        Number(*data, "account_id", model.AccountId, RV::ToInt64);
        Text(*data, "account_name", model.AccountName);
        if (const json* scopes = RV::Find(*data, "allowed_scopes"); scopes && !scopes->is_null())
            model.AllowedScopes = scopes->get<std::vector<std::string>>();
        Number(*data, "expire_at", model.ExpireAt, RV::ToInt64);
        Number(*data, "acc_create_at", model.AccCreateAt, RV::ToInt64);
        Number(*data, "is_cn_player", model.IsCnPlayer, RV::ToBool);
        Text(*data, "session_id", model.SessionId);
        if (const json* anti = RV::Find(*data, "anti_addiction_info"); anti && !anti->is_null()) {
            if (!anti->is_object()) return std::nullopt;
            Model::AntiAddictionInfo info;
            Number(*anti, "status", info.Status, RV::ToInt32);
            Number(*anti, "status_latest", info.StatusLatest, RV::ToInt32);
            Number(*anti, "is_adult", info.IsAdult, RV::ToBool);
            Number(*anti, "play_left_seconds", info.PlayLeftSeconds, RV::ToInt64);
            Number(*anti, "play_end_at", info.PlayEndAt, RV::ToInt64);
            Number(*anti, "fail_count", info.FailCount, RV::ToInt32);
            Number(*anti, "is_holiday", info.IsHoliday, RV::ToBool);
            Number(*anti, "is_play_allow_time", info.IsPlayAllowTime, RV::ToBool);
            model.AntiAddictionInfo = info;
        }
        Number(*data, "is_bind_phone_number", model.IsBindPhoneNumber, RV::ToBool);
        Text(*data, "ext_info", model.ExtInfo);
        Text(*data, "phone_password", model.PhonePassword);
        return model;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Vyn::Model
