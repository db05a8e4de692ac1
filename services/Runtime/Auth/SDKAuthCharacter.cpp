// The login facade's character login: the gateway's character query, the caller's choice, the
// character authorization and what follows it (above the gateway's requests, push, customer
// service and the chat databases).
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Aics/SDKAicsManager.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/IAuthCallBack.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthRefreshManager.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Push/SDKPush.h"

namespace Vyn {

namespace {

namespace RV = ReplyValues;
using Code = SDKAuth::AuthV3CallbackCode;
using CredentialText::Log;
using Utils::UploadLogUtil;

constexpr const char* kCharacterEmpty = "VYN SDK Error: SetCharacterInfo character is empty!";
constexpr const char* kNotBelongs = "character id is not belongs to account id in access token";

// Key logs never show a token: the texts go out redacted.
void KeyLog(const char* action, const std::string& message, const std::string& platform = {}) {
    if (auto uploads = UploadLogUtil::Instance())
        uploads->UploadKeyLogs(action, CredentialText::Redact(message), CredentialText::Redact(platform));
}
void SingleLog(const char* action, const std::string& code, const std::string& message, const std::string& platform) {
    if (auto uploads = UploadLogUtil::Instance())
        uploads->UploadCallback(action, CredentialText::Redact(code), CredentialText::Redact(message),
                                CredentialText::Redact(platform));
}

std::string DataText(const Host::Any& data) {
    const auto* text = Host::As<std::string>(data);
    return text ? *text : std::string();
}

std::string AccountId() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub ? hub->AccountId() : std::string();
}

// The caller's code runs guarded: what it throws is logged, never passed back into the steps.
template <typename Call>
void Guarded(const char* what, Call&& call) {
    try {
        call();
    } catch (...) {
        CredentialText::LogError(std::string("Exception in the caller's ") + what +
                                 " callback.e=" + Host::CaughtException::Current().message);
    }
}

void Answer(const SDKAuth::AuthCallBack& callBack, Code code, const std::string& message, const std::string& data) {
    if (callBack) Guarded("character", [&] { callBack(code, message, data); });
}

void Fail(const std::shared_ptr<IAuthCallBack>& callBack, Code code, const std::string& message) {
    if (callBack) Guarded("OnFail", [&] { callBack->OnFail(code, message); });
}

// What follows a character authorized at the gateway.
void OnCharacterEntered(const std::string& characterId, const std::string& message, const std::string& data,
                        const SDKAuth::AuthCallBack& callBack) {
    KeyLog(UploadLogUtil::CpSetCharacterInfoCallback,
           "Finish do character authorize. characterId=" + characterId + " message=" + message);
    V3SDKManager* hub = V3SDKManager::Instance();
    if (hub) hub->FireEvent(V3SDKManager::V3EventType::OnCharacterLogin, {Host::Any(characterId)});
    if (SDKAuthRefreshManager* refresh = SDKAuthRefreshManager::Instance()) refresh->Init();
    if (hub && hub->ServiceStatus().MessageServiceOpened)
        SDKPush::PushAutoInit();
    else
        CredentialText::Warning("sdk message service isn't opened");
    const auto config = SDK::AICS::AicsParamConfig::Current();
    config->AccountToken = hub ? hub->GateWayResultInfo().character_jwt_token : std::string();
    config->PlayerId = characterId;
    SDK::AICS::SDKAicsManager::Instance().UpdateConfig(config);
    Answer(callBack, Code::AUTH_SET_CHARACTER_SUCCESS, message, data);
}

// The refusal's code and message, by the gateway's error.
void OnCharacterRefused(const std::string& characterId, const std::string& message, const std::string& data,
                        const SDKAuth::AuthCallBack& callBack) {
    const std::string accountId = AccountId();
    KeyLog(
        UploadLogUtil::CpSetCharacterInfoCallback,
        Host::Format("Fail do character authorize. characterId={0} message={1} data={2}", characterId, message, data));
    Code code = Code::AUTH_SET_CHARACTER_ERROR;
    std::string answer = message;
    try {
        std::string error;
        const auto reply = Host::TextUtil::IsNullOrWhiteSpace(data) ? std::optional<nlohmann::json>(nlohmann::json())
                                                                    : RV::Parse(data, error);
        if (!reply) throw std::invalid_argument(error);
        if (reply->is_object() && RV::Find(*reply, "error_code")) {
            const std::int32_t errorCode = RV::ToInt32(*RV::Find(*reply, "error_code"));
            const std::string errorMsg = RV::Text(*reply, "error_msg");
            if (errorCode == 5003 && errorMsg == "character is forbidden") {
                code = Code::AUTH_CHARACTER_BANNED_ERROR;
            } else if (errorCode == 5000 && errorMsg == kNotBelongs) {
                answer = message + " CharacterId:" + characterId + " accountId:" + accountId;
                CredentialText::LogError(
                    Host::Format("Fail auth character while character id is not belongs to current login account id. "
                                 "characterId={0} accountId={1} error_code={2}",
                                 characterId, accountId, errorCode));
                SingleLog(UploadLogUtil::CN_VYN_CHARACTER_AUTH,
                          "Character id is not belongs to account id in access token.characterId=" + characterId +
                              " accountId=" + accountId + "data=" + data,
                          answer, data);
            }
        }
    } catch (...) {
        const std::string line =
            Host::Format("Exception parse fail do character authorize.e={0} characterId={1} message={2} data={3}",
                         Host::CaughtException::Current().message, characterId, message, data);
        CredentialText::LogError(line);
        KeyLog(UploadLogUtil::CpSetCharacterInfoCallback, line);
    }
    SingleLog(UploadLogUtil::CN_VYN_CHARACTER_AUTH,
              Host::Format("Exception parse fail do character authorize.characterId={0} data={1}", characterId, data),
              message, data);
    Answer(callBack, code, answer, data);
}

// The character chosen by the caller's answer: none when no character has that id.
const CharacterStruct* Choose(const std::vector<CharacterStruct>& characters,
                              const std::optional<std::string>& answer) {
    if (!answer || Host::TextUtil::IsNullOrWhiteSpace(*answer)) return &characters.front();
    for (const CharacterStruct& character : characters)
        if (character.CharacterId == *answer) return &character;
    return nullptr;
}

// Asks the caller to pick, waits for its answer on the player loop and enters the character.
Host::Task<> PickAndEnter(std::vector<CharacterStruct> characters, std::shared_ptr<IAuthCallBack> callBack) {
    std::optional<std::string> answer;
    try {
        if (!callBack) throw std::invalid_argument("no callback");
        Host::Task<std::string> filter = callBack->FilterCharacter(characters);
        std::string picked = co_await filter;
        answer = std::move(picked);
    } catch (...) {
        // A filter that fails picks nothing: the first character is entered.
        Log("FilterCharacter failed, the first character is chosen.e=" + Host::CaughtException::Current().message);
    }
    const CharacterStruct* chosen = Choose(characters, answer);
    if (!chosen) {
        Fail(callBack, Code::AUTH_UNKNOWN_ERROR, "No matching character info");
        co_return;
    }
    SDKCharacterInfo info;
    info.CharacterId = chosen->CharacterId;
    info.ServerId = chosen->ServerId;
    info.NickName = chosen->NickName;
    info.IconUrl = chosen->Icon;
    SDKAuth::SetCharacterInfo(info, [callBack](Code code, const std::string& message, const Host::Any& data) {
        const std::string text = DataText(data);
        Log(Host::Format("SetCharacterInfo...code: {0}, message: {1}, data: {2}", code, message, text));
        if (code != Code::AUTH_SET_CHARACTER_SUCCESS)
            Fail(callBack, code, message);
        else if (callBack)
            Guarded("OnSuccess", [&] { callBack->OnSuccess(text); });
    });
}

void OnCharacterList(bool success, const std::string& message, const std::string& data,
                     const std::shared_ptr<IAuthCallBack>& callBack) {
    Log(Host::Format("CharacterQueryOrCreate...success: {0}, characterMessage: {1}, characterData: {2}", success,
                     message, data));
    if (!success) {
        Fail(callBack, Code::AUTH_UNKNOWN_ERROR, message);
        return;
    }
    std::string error;
    const auto reply = RV::Parse(data, error);
    const nlohmann::json* list = reply && reply->is_object() ? RV::Find(*reply, "characters") : nullptr;
    // A list that is no array reads as no list.
    if (!list || !list->is_array()) {
        Fail(callBack, Code::AUTH_UNKNOWN_ERROR, "character list is empty");
        return;
    }
    std::vector<CharacterStruct> characters;
    for (const nlohmann::json& element : *list) {
        CharacterStruct character;
        if (character.SaveData(Host::Any(element))) characters.push_back(std::move(character));
    }
    if (characters.empty()) {
        Fail(callBack, Code::AUTH_UNKNOWN_ERROR, "no characters");
        return;
    }
    PickAndEnter(std::move(characters), callBack).Forget();
}

}  // namespace

void SDKAuth::CharacterLogin(const std::map<std::string, Host::Any>& clientInfo,
                             std::shared_ptr<IAuthCallBack> callBack) {
    SDKCore::ParamMap query;
    for (const auto& [key, value] : clientInfo) query[key] = value;
    SDKGateway::CharacterQueryOrCreate(
        [callBack](bool success, const std::string& message, const Host::Any& data) {
            OnCharacterList(success, message, DataText(data), callBack);
        },
        query);
}

void SDKAuth::SetCharacterInfo(const SDKCharacterInfo& info, AuthCallBack callBack) {
    const std::string characterId = info.CharacterId;
    SingleLog(UploadLogUtil::CpSetCharacterInfo, "SetCharacterInfo",
              "SetCharacterInfo.characterId=" + characterId + " accountId=" + AccountId(), "");
    KeyLog(UploadLogUtil::CpSetCharacterInfo, info.ToString());
    Log("Auth SetCharacterInfo");
    if (Host::TextUtil::IsNullOrWhiteSpace(characterId)) {
        Answer(callBack, Code::AUTH_SET_CHARACTER_ERROR, kCharacterEmpty, std::string());
        return;
    }
    if (SDKAuthRefreshManager* refresh = SDKAuthRefreshManager::Instance()) refresh->Stop();
    if (V3SDKManager* hub = V3SDKManager::Instance()) hub->SetCharacterInfo(info);
    Log("Auth SetCharacterInfo...start CharacterAuthorize, CharacterId:" + characterId);
    DoCharacterAuthorize(
        characterId, [characterId, callBack](bool authorized, const std::string& message, const Host::Any& data) {
            const std::string text = DataText(data);
            Log(Host::Format("Auth SetCharacterInfo...CharacterAuthorize finished, success:{0}, message:{1} data={2}",
                             authorized, message, text));
            if (authorized)
                OnCharacterEntered(characterId, message, text, callBack);
            else
                OnCharacterRefused(characterId, message, text, callBack);
        });
}

void SDKAuth::DoCharacterAuthorize(const std::string& characterID, AuthBindCallBack callBack) {
    Log("Auth DoCharacterAuthorize");
    const std::string scope = Host::TextUtil::Join(",", DefaultScope());
    SDKGateway::CharacterAuthorize(
        characterID, scope,
        [characterID, callBack](bool success, const std::string& message, const Host::Any& data) {
            const std::string text = DataText(data);
            Log(Host::Format("Auth DoCharacterAuthorize finished. success={0}  message={1} data={2}", success, message,
                             text));
            bool authorized = false;
            if (success) {
                V3SDKManager* hub = V3SDKManager::Instance();
                std::string error;
                const auto reply = RV::Parse(text, error);
                if (hub) hub->GateWayResultInfo().SetGateway2Info(reply ? &*reply : nullptr);
                // Only this reply's own token authorizes: one it does not carry is no authorization,
                // whatever an earlier one left.
                if (hub && reply && reply->is_object() &&
                    !Host::TextUtil::IsNullOrWhiteSpace(hub->GateWayResultInfo().character_jwt_token)) {
                    RealmManager::SetUserId(characterID);
                    authorized = true;
                }
            }
            if (callBack) Guarded("character authorize", [&] { callBack(authorized, message, text); });
            std::string line =
                Host::Format("Auth DoCharacterAuthorize finished.authSucceed={0} success={1} message={2}", authorized,
                             success, message);
            if (!authorized) line += Host::Format(" data={0}", text);
            KeyLog(UploadLogUtil::SdkCharacterAuthorizeCallback, line);
            SingleLog(UploadLogUtil::SdkCharacterAuthorizeCallback,
                      authorized ? "AUTH_SET_CHARACTER_SUCCESS" : "AUTH_SET_CHARACTER_ERROR", line, text);
        },
        false);
}

}  // namespace Vyn
