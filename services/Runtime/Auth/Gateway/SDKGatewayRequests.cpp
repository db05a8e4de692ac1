// The gateway client's requests: characters, the extra information, the heartbeat with its reply,
// the entrance and the client configuration (above the key-log uploader and the device layer).
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/SystemInfo.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Native/ZuOpenUDID.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn {

namespace {

using nlohmann::json;
using Utils::UploadLogUtil;
namespace RV = ReplyValues;

constexpr Names::ServerName kGateWay = Names::ServerName::GateWay;

// The per-process flag of the heartbeat error report.
struct HeartBeatState {
    explicit HeartBeatState(Host::EngineContext& /*engine*/) {}
    bool _isUploadCharacterHeartBeatError = false;
};
Host::EngineLocal<HeartBeatState> g_heartBeat;

using CredentialText::Log;

void KeyLog(const char* action, const std::string& message, const std::string& platform) {
    if (auto uploads = UploadLogUtil::Instance()) uploads->UploadKeyLogs(action, CredentialText::Redact(message), platform);
}

// One query value, as the request helper writes them.
std::string QueryValue(const std::string& text) {
    return Utils::CommonUtil::PercentEncode(text, ":@/?!$'()*,;");
}

// The helper's answer as the gateway's callback takes it.
SDKCore::RequestCallBack Answer(SDKGateway::GatewayCallback callback) {
    return [callback = std::move(callback)](bool success, const std::optional<std::string>& message,
                                            const std::optional<std::string>& content) {
        if (!callback) return;
        Host::Any data;
        if (content) data = *content;
        callback(success, message.value_or(""), data);
    };
}

std::string ContentText(const Host::Any& data) {
    const auto* text = Host::As<std::string>(data);
    return text ? *text : std::string();
}

std::shared_ptr<SDKCore::ParamMap> Params(std::initializer_list<std::pair<const std::string, Host::Any>> entries) {
    auto params = std::make_shared<SDKCore::ParamMap>();
    for (const auto& [key, value] : entries) (*params)[key] = value;
    return params;
}

// A GET of the gateway's `pathAndQuery` whose answer goes on as (success, message, body).
void GatewayGet(const std::string& pathAndQuery, const SDKCore::Headers& headers, SDKGateway::GatewayCallback callback,
                std::function<void(bool, const std::string&)> finished = nullptr) {
    const std::string url = Names::SharedInstance().GetServerUrl(kGateWay) + pathAndQuery;
    SDKCore::Get(
        url, kGateWay,
        [answer = Answer(std::move(callback)), finished](bool success, const std::optional<std::string>& message,
                                                         const std::optional<std::string>& body) {
            if (finished) finished(success, message.value_or(""));
            answer(success, message, body);
        },
        headers);
}

// The list request of CharacterList and BindCharacterList: the account id when given, else the name.
void AddAccount(SDKCore::ParamMap& params, const std::string& accountId, const std::string& accountName) {
    if (!accountId.empty())
        params["account_id"] = accountId;
    else
        params["account_name"] = accountName;
}

void OnHeartBeatAnswer(bool success, const std::string& message, const std::string& content,
                       const std::string& countryCode) {
    try {
        std::string error;
        const auto reply = content.empty() ? std::nullopt : RV::Parse(content, error);
        if (!reply || !reply->is_object())
            throw std::invalid_argument(content.empty() ? "the reply is empty" : "the reply is not a JSON object");
        const json* replySuccess = RV::Find(*reply, "success");
        if (replySuccess && !replySuccess->is_boolean()) throw std::invalid_argument("\"success\" is not a boolean");
        HeartBeatState* state = g_heartBeat.Get();
        if (success && !(replySuccess && replySuccess->get<bool>()) &&
            VynSwitch::GetSwitch("enable_upload_character_heartbeat_error", false) && state &&
            !state->_isUploadCharacterHeartBeatError) {
            Log("doing character heartbeat error log");
            const auto app = SDKAppInfo::Current();
            if (app && Host::TextUtil::Equals(app->GameId, SDKGateway::kHeartBeatErrorGame,
                                              Host::TextUtil::StringComparison::OrdinalIgnoreCase)) {
                if (auto uploads = UploadLogUtil::Instance())
                    uploads->UploadCallbackIgnoreEnableLogSwitch(
                        "CharacterHeartBeatError", "", "errMsg: " + message, "",
                        CredentialText::Redact("data: " + content + ", countryCode: " + countryCode));
                state->_isUploadCharacterHeartBeatError = true;
            }
        }
        VynGameTime::UpdateTime(RV::Text(*reply, "server_time_now_unix"));
    } catch (...) {
        Log("SendHeartBeatLog exception: " + Host::CaughtException::Current().message + ", countryCode: " + countryCode);
    }
}

}  // namespace

void SDKGateway::CharacterList(const std::string& accountId, GatewayCallback callback, const std::string& accountName) {
    Log("Gateway CharacterList.");
    // A phone account is named by its number: the key log shows it in part.
    KeyLog(UploadLogUtil::SdkCharacterList, "accountId:" + accountId, CredentialText::MaskName(accountName));
    if (accountId.empty() && accountName.empty()) {
        if (callback) callback(false, kBothIdsEmpty, Host::Any{});
        return;
    }
    auto params = std::make_shared<SDKCore::ParamMap>();
    AddAccount(*params, accountId, accountName);
    SDKCore::VYNAccountRequest(kGateWay, "/characters", SDKCore::Method::Post, std::move(params),
                               Answer([callback](bool success, const std::string& message, const Host::Any& data) {
                                   if (callback) callback(success, message, data);
                                   KeyLog(UploadLogUtil::SdkCharacterListCallback,
                                          success ? std::string("success") : "fail:" + ContentText(data), "");
                               }));
}

void SDKGateway::BindCharacterList(const std::string& accountId, const std::string& accessToken,
                                   GatewayCallback callback, const std::string& accountName) {
    if (accountId.empty() && accountName.empty()) {
        if (callback) callback(false, kBothIdsEmpty, Host::Any{});
        return;
    }
    SDKCore::ParamMap params;
    params["access_token"] = accessToken;
    AddAccount(params, accountId, accountName);
    SDKCore::Headers form;
    for (const auto& [key, value] : params) form[key] = *Host::As<std::string>(value);
    SDKCore::Post(Names::SharedInstance().GetServerUrl(kGateWay) + "/characters", kGateWay, form,
                  Answer(std::move(callback)));
}

void SDKGateway::CharacterCreate(const std::string& accountId, const std::string& serverId, GatewayCallback callback,
                                 const std::string& metaInfo) {
    auto params = Params({{"account_id", accountId}, {"server_id", serverId}});
    if (!metaInfo.empty()) (*params)["meta_info"] = metaInfo;
    SDKCore::VYNAccountRequest(kGateWay, "/character/create", SDKCore::Method::Post, std::move(params),
                               Answer(std::move(callback)));
}

void SDKGateway::CharacterQueryOrCreate(GatewayCallback callback, const SDKCore::ParamMap& clientInfo) {
    auto params = std::make_shared<SDKCore::ParamMap>();
    for (const auto& [key, value] : clientInfo)
        if (key != "client_id") (*params)[key] = value;
    SDKCore::VYNAccountRequest(kGateWay, "/characters/query/or/create", SDKCore::Method::Get, std::move(params),
                               Answer(std::move(callback)));
}

void SDKGateway::CharacterAuthorize(const std::optional<std::string>& characterId,
                                    const std::optional<std::string>& scope, GatewayCallback callback,
                                    bool needCharacterIds, const std::optional<std::string>& deviceId) {
    Log("Gateway CharacterAuthorize");
    const std::string id = characterId.value_or("");
    auto params = Params({{"current_character_id", id},
                          {"need_character_ids", std::string(needCharacterIds ? "true" : "false")},
                          {"scope", scope.value_or("")},
                          {"device_id", deviceId ? *deviceId : Host::SystemInfo::DeviceUniqueIdentifier()},
                          {"bundle_id", Utils::CommonUtil::GetBundleId()}});
    Log("Gateway CharacterAuthorize...start request.characterID=" + id);
    SDKCore::VYNAccountRequest(
        kGateWay, "/authorize/character", SDKCore::Method::Post, std::move(params),
        Answer([callback, id](bool success, const std::string& message, const Host::Any& data) {
            Log(Host::Format("Gateway CharacterAuthorize...request finished, success:{0}, message:{1} characterID={2}",
                             success, message, id));
            if (callback) callback(success, message, data);
            if (success) UploadLogExtraInfo();
            Utils::CommonUtil::InitLogHeartBeat();
        }));
}

void SDKGateway::SwitchCharacter(const std::string& serverId, const std::string& characterId,
                                 GatewayCallback callback) {
    if (!characterId.empty()) {
        CharacterAuthorize(characterId, std::string("auth,pay,message"), std::move(callback), false);
    } else if (!serverId.empty()) {
        V3SDKManager* hub = V3SDKManager::Instance();
        CharacterCreate(hub ? hub->AccountId() : std::string(), serverId, std::move(callback));
    } else if (callback) {
        callback(false, kSwitchIdsEmpty, std::string());
    }
}

std::string SDKGateway::ExtraInfo() {
    try {
        const auto parameter = SDKAuthImplement::GetPlatformInitParameter(SDKAuthImplement::CurrentPlatform());
        if (!parameter) throw std::runtime_error("no init parameter for the current platform");
        const int rootState = Foundation::DeviceRootState();
        nlohmann::ordered_json info = {
            {"pf_open_udid", Foundation::GetUDID()},
            {"open_udid", parameter->Udid.value_or("")},
            {"platform", Foundation::PlatformName()},
            {"bundle_id", Utils::CommonUtil::GetBundleId()},
            {"app_version", Foundation::AppVersion()},
            {"os_version", Foundation::OSVersion()},
            {"device_name", Foundation::DeviceInfo()},
            {"locale_country", Foundation::LocaleCountryCode()},
            {"locale_language", Foundation::LocaleLanguageCode()},
            {"device_state", rootState == -1 ? std::string() : std::to_string(rootState)},
            {"vpn_status", Host::ToString(Utils::GlobalUtil::Slots()->sVPNConnectState.Get())},
            {"google_aid", Foundation::GoogleAdvertisingID()},
            {"android_id", ZuOpenUDID::GetAndroidID()},
            {"device_id", Host::SystemInfo::DeviceUniqueIdentifier()},
            {"mac_address", Foundation::MACAddress()},
            {"latitude", Host::Format("{0}", Foundation::Latitude())},
            {"longitude", Host::Format("{0}", Foundation::Longitude())},
            {"altitude", Host::Format("{0}", Foundation::Altitude())},
            {"network_type", Foundation::GetNetworkState()},
            {"third_part_device_id", ""},
            {"firebase_instance_id", Foundation::FireBaseInstanceID()},
            {"oaid", ""},
        };
        return info.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (...) {
        return {};
    }
}

void SDKGateway::UploadLogExtraInfo(OnVynFinish<std::string> finish) {
    const std::string extra = ExtraInfo();
    SDKCore::VYNCharacterRequest(
        kGateWay, "/authorize/character/extrainfo", SDKCore::Method::Post, Params({{"extra_info", extra}}),
        [finish, extra](bool success, const std::optional<std::string>& message,
                        const std::optional<std::string>& content) {
            Log(Host::Format("Finish upload character log extra info.{0} message={1} data={2} extra={3}", success,
                             message.value_or(""), content.value_or(""), extra));
            if (finish) finish(success, success ? 2000 : 2001, message.value_or(""), content.value_or(""));
        });
}

void SDKGateway::SendHeartBeatLog(const std::string& countryCode) {
    // The character form of the helper through the host's HTTP client: the character token as
    // bearer, the form kept.
    SDKCore::Request(kGateWay, "/character/heartbeat", SDKCore::Method::Post, Params({{"locale_country", countryCode}}),
                     [countryCode](bool success, const std::optional<std::string>& message,
                                   const std::optional<std::string>& content) {
                         OnHeartBeatAnswer(success, message.value_or(""), content.value_or(""), countryCode);
                     });
}

void SDKGateway::SubmitCharacterInfo(SubmitCharacterType type, const SDKCharacterInfo& info) {
    VynSdk::SubmitRoleInfo(static_cast<std::int32_t>(type), info.CharacterId, info.NickName, info.CharacterLevel,
                           info.CharacterCreateTime, info.ServerId, info.ZoneName);
}

void SDKGateway::GetEntrance(GatewayCallback callback, const std::string& udid) {
    try {
        Log("GetEntrance enter, udid = " + udid);
        SDKCore::Headers headers;
        if (!Host::TextUtil::IsNullOrWhiteSpace(udid)) headers["udid"] = udid;
        GatewayGet("/entrance?client_id=" + QueryValue(SDKCore::ClientId()) +
                       "&bundle_id=" + QueryValue(Utils::GlobalUtil::Slots()->sBundleId.Get()),
                   headers, std::move(callback), [](bool success, const std::string& message) {
                       Log(Host::Format("GetEntrance finish,success is {0},message is {1}", success, message));
                   });
    } catch (...) {
        const std::string why = Host::CaughtException::Current().message;
        if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError("GetEntrance error = " + why);
        if (callback) callback(false, "Exception get Entrance.e=" + why, std::string());
    }
}

void SDKGateway::GetClientConfig(const std::string& udid, GatewayCallback callback) {
    try {
        GatewayGet("/client/config?client_id=" + QueryValue(SDKCore::ClientId()) + "&udid=" + QueryValue(udid), {},
                   std::move(callback));
    } catch (...) {
        if (callback)
            callback(false, "Exception get ClientConfig.e=" + Host::CaughtException::Current().message, std::string());
    }
}

}  // namespace Vyn
