// The account record's readers of the authorize and real-name replies, with what they hand on: the
// refresh token, the services clock, the service switches and the channel profile for the login
// history.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"
#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Core/SDKAuthResultInfo.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

using nlohmann::json;
namespace RV = ReplyValues;

using CredentialText::Log;
using CredentialText::Warning;

// The eight play-time members, all required, in the order the services send them.
void ReadAnti(SDKAuthResultInfo& info, const json& anti) {
    info.anti_status = RV::ToInt32(RV::Required(anti, "status"));
    info.anti_is_adult = RV::ToBool(RV::Required(anti, "is_adult"));
    info.anti_play_left_seconds = RV::ToInt64(RV::Required(anti, "play_left_seconds"));
    info.anti_play_end_at = RV::ToInt64(RV::Required(anti, "play_end_at"));
    info.anti_fail_count = RV::ToInt32(RV::Required(anti, "fail_count"));
    info.anti_is_holiday = RV::ToBool(RV::Required(anti, "is_holiday"));
    info.anti_status_latest = RV::ToInt32(RV::Required(anti, "status_latest"));
    info.isPlayAllowTime = RV::ToBool(RV::Required(anti, "is_play_allow_time"));
}

// Asks the channel's adapter for the profile and records it in the login history.
void RecordProfile(Login::Platform platform) {
    Login::Proxy* adapter = Login::Proxy::P(platform);
    if (!adapter) return;
    adapter->GetUserInfoWithThirdChannel(
        [platform](Login::ResultCode code, const std::string& /*msg*/, const Host::Any& data) {
            Log(Host::Format("GetUserInfoWithThirdChannel...platform: {0}", platform));
            if (code != Login::ResultCode::OK) return;
            std::optional<SDKAuthChannelUserInfo> info;
            if (const auto* value = Host::As<SDKAuthChannelUserInfo>(data))
                info = *value;
            else if (const auto* shared = Host::As<std::shared_ptr<SDKAuthChannelUserInfo>>(data); shared && *shared)
                info = **shared;
            if (!info) {
                Log("GetUserInfoWithThirdChannel...Null SDKAuthChannelUserInfo");
                return;
            }
            info->LoginType = static_cast<std::int32_t>(platform);
            info->LoginTimeStamp = VynGameTime::GetUtcTimestamp();
            if (SdkUserTable* table = SdkUserTable::Ins()) table->UpdateInfo(&*info);
        },
        Host::Any{});
}

}  // namespace

void SDKAuthResultInfo::SetAuth2Info(Login::Platform platform, const std::string& text) {
    std::string error;
    const auto reply = RV::Parse(text, error);
    if (!reply) {
        Warning(Host::Format("Exception set auth2 info in sdk manager.user.e={0} platform={1}", error, platform));
        return;
    }
    SetAuth2Info(platform, &*reply);
}

void SDKAuthResultInfo::SetAuth2Info(Login::Platform platform, const json* parsed) {
    if (!parsed || !parsed->is_object()) {
        Warning("SetAuth2Info is null");
        return;
    }
    const json& reply = *parsed;
    jwt = RV::Text(reply, "jwt");
    if (V3SDKManager* hub = V3SDKManager::Instance()) hub->SetRefreshToken(RV::Text(reply, "refresh_token"));
    account_id_str = RV::Text(reply, "account_id_str");
    account_name = RV::Text(reply, "account_name");
    ext_info = RV::Text(reply, "ext_info");
    try {
        if (const json* value = RV::Find(reply, "is_bind_phone_number")) IsBindPhone = RV::ToBool(*value);
        if (const json* value = RV::Find(reply, "account_id")) account_id = RV::ToInt64(*value);
        if (const json* value = RV::Find(reply, "allowed_scopes")) allowed_scopes = RV::List(*value);
        if (const json* value = RV::Find(reply, "expire_at")) expire_at = RV::ToInt64(*value);
        if (const json* value = RV::Find(reply, "is_cn_player")) is_cn_player = RV::ToBool(*value);
        if (RV::Find(reply, "session_id")) anti_session_id = RV::Text(reply, "session_id");
        if (const json* anti = RV::Find(reply, "anti_addiction_info")) {
            if (!anti->is_object()) throw std::invalid_argument("\"anti_addiction_info\" is not an object");
            ReadAnti(*this, *anti);
            VynGameTime::UpdateAntiTime(RV::Text(*anti, "base_time_unix"));
        }
        if (const json* value = RV::Find(reply, "opened_services")) {
            opened_services = RV::List(*value);
            if (opened_services && !opened_services->empty())
                if (V3SDKManager* hub = V3SDKManager::Instance()) {
                    std::vector<std::string> names;
                    for (const json& item : *opened_services) names.push_back(Utils::ValueText(item).value_or(""));
                    hub->ServiceStatus().SetSDKServiceStatus(names);
                }
        }
        VynGameTime::UpdateTime(RV::Text(reply, "server_time_now_unix"));
    } catch (const std::exception& e) {
        Warning(Host::Format("Parse auth info exception {0}", e.what()));
    }
    RecordProfile(platform);
}

bool SDKAuthResultInfo::SetRealNameInfo(const std::string& text) {
    std::string error;
    const auto reply = RV::Parse(text, error);
    if (!reply || !reply->is_object()) {
        Log("SetRealNameInfo error,dict is null");
        return false;
    }
    try {
        ReadAnti(*this, *reply);
        VynGameTime::UpdateAntiTime(RV::Text(*reply, "base_time_unix"));
        return true;
    } catch (const std::exception& e) {
        Log(std::string("SetRealNameInfo error,exception is ") + e.what());
        return false;
    }
}

AntiAddictionInfo SDKAuthResultInfo::GetAntiAddictionInfo() const {
    AntiAddictionInfo info;
    info.IsChinaPlayer = is_cn_player;
    info.Status = static_cast<CertifiedStatus>(anti_status);
    info.IsAdult = anti_is_adult;
    info.PlayLeftSecond = anti_play_left_seconds;
    info.PlayEndAt = anti_play_end_at;
    info.SessionId = anti_session_id;
    info.FailCount = anti_fail_count;
    info.IsHoliday = anti_is_holiday;
    info.StatusLatest = static_cast<CertifiedStatus>(anti_status_latest);
    info.isPlayAllowTime = isPlayAllowTime;
    return info;
}

std::optional<std::string> SDKAuthResultInfo::GetAccountPhoneNumber() const {
    const std::string name = Host::TextUtil::Trim(Host::TextUtil::ToLowerInvariant(account_name));
    if (!name.starts_with("phone:")) return std::nullopt;
    return Host::TextUtil::Replace(name, "phone:", "");
}

std::string SDKAuthResultInfo::ToString() const {
    return Host::Format("account_id_str = {0}\naccount_id = {1}\naccount_name = {2}\nallowed_scopes = {3}\n"
                        "opened_services = {4}\nexpire_at = {5}\next_info = {6}\n",
                        account_id_str, account_id, account_name, "list", "list", expire_at, ext_info);
}

}  // namespace Vyn
