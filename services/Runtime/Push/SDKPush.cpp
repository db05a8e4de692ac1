// The push facade: the badge, arming and disarming the automatic registration, the token handler
// with its period and delay, one registration and the block list. The platform's automatic start
// is in SDKPushAutoInit.cpp (it reads the global channel's parameters).
#include "services/Runtime/Push/SDKPush.h"

#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "host/base/CaughtException.h"
#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/Preferences.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Push/Proxy.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using Args = std::shared_ptr<DeviceRegisterSNSArgs>;
using json = nlohmann::json;

struct AutoTokenPacket {
    Args _args;
    SDKPush::OnTokenReceived _tokenReceived;
};

struct State {
    explicit State(Host::EngineContext&) : random(std::random_device{}()) {}
    SDKPush facade;
    std::map<SDKPush::Mode, AutoTokenPacket> _autoTokenPackets;
    Args sRegisterSnsArgs;
    SDKPush::ReceivedToken ReceivedTokenCallback;
    std::mt19937 random;
};
Host::EngineLocal<State> g_state;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void KeyEvent(const std::string& code, const std::string& msg, const std::string& platform) {
    if (const auto upload = Utils::UploadLogUtil::Instance())
        upload->UploadCallback(SDKPush::CN_PUSH_REGISTER, code, msg, platform);
}

bool Blank(const std::optional<std::string>& text) {
    return !text || Host::TextUtil::IsNullOrWhiteSpace(*text);
}

std::string Name(SDKPush::Mode mode) {
    return Host::Format("{0}", mode);
}

// The current date and time as whole minutes since 1970-01-01 00:00, both read as local
// wall-clock values.
std::int64_t NowMinutes() {
    const Host::DateTime now = Host::DateTime::Now();
    return (now.Ticks() - Host::DateTime::UnixEpochTicks) / Host::TimeSpan::TicksPerMinute;
}

void Register(const Args& args, const std::string& characterId, std::int64_t now) {
    Log("To register push token.Start");
    SDKPush* facade = SDKPush::Instance();
    auto done = [characterId, now, token = args->DeviceToken.value_or("")](SDKPush::ResultCode code, const std::string&,
                                                                           const Host::Any&) {
        if (code != SDKPush::ResultCode::OK) return;
        nlohmann::ordered_json cache;
        cache["roleKey"] = characterId;
        cache[token] = std::to_string(now);
        Host::Preferences::SetString(SDKPush::kTokenCacheKey, cache.dump());
        Host::Preferences::Save();
    };
    if (facade && facade->HotUpdate && VynSwitch::GetSwitch(VynSwitch::Key_HotUpdate, false)) {
        Log("To register push token form HotUpdate");
        facade->HotUpdate->RegisterPushTokenToSNS(args, done);
        return;
    }
    Log("To register push token form AOT");
    SDKPush::RegisterPushTokenToSNS(args, done);
}

Host::Task<> RegisterAfter(int delayMs, Args args, std::string characterId, std::int64_t now) {
    auto wait = Host::DelayRealtime(static_cast<float>(delayMs) / 1000.0f);
    co_await wait;
    VynThreadMgr::RunInMainThread([args, characterId, now] { Register(args, characterId, now); });
}

// The token handler of one arming: `args` and the character id it was armed for.
void OnToken(const Args& args, const std::string& characterId, const PushTokenReceivedEventArgs& event) {
    std::optional<std::string> token;
    if (const auto* text = Host::As<std::string>(event.Token)) token = *text;
    Log("Token received callback." + Network::Http::MaskTail(token.value_or("")));
    args->DeviceToken = token;
    if (Blank(token)) {
        const std::string line = "Can't auto upload push token while token null or empty.";
        Log(line);
        KeyEvent("Error", line, "");
        return;
    }
    V3SDKManager* hub = V3SDKManager::Instance();
    std::int64_t period = hub ? hub->GateWayResultInfo().device_token_duration : -1;
    Log(Host::Format("Device push token duration.{0}", period));
    if (period < 0) period = 1440;
    const std::int64_t now = NowMinutes();
    Log(Host::Format("Device push token current time.{0}", now));
    if (period > 0) {
        Log(Host::Format("Check push token duration.{0}", period));
        try {
            const std::string text = Host::Preferences::GetString(SDKPush::kTokenCacheKey);
            if (!text.empty()) {
                const json cache = json::parse(text);
                if (!cache.is_object()) throw std::runtime_error("the cached push token is not a JSON object");
                const auto role = cache.find("roleKey");
                const auto stored = cache.find(*token);
                if (role != cache.end() && role->is_string() && role->get<std::string>() == characterId &&
                    stored != cache.end()) {
                    std::int64_t then = 0;
                    if (!stored->is_string() || !Utils::TryParseInt64(stored->get<std::string>(), then))
                        throw std::runtime_error("the cached minutes are not a number");
                    const std::int64_t passed = now - then;
                    if (passed > 0 && passed < period) {
                        Log(Host::Format("Not need update same token which has been uploaded within duration time.{0}",
                                         passed));
                        return;
                    }
                }
            }
        } catch (...) {
            Log("Exception parse cached push token.e=" + Host::CaughtException::Current().message);
        }
    }
    int delay = 0;
    if (State* state = g_state.Get())
        delay = static_cast<int>(std::uniform_int_distribution<int>(0, 39)(state->random)) * 100;
    Log(Host::Format("To register push token.delayTime: {0}", delay));
    RegisterAfter(delay, args, characterId, now).Forget();
}

// Makes a key event's suffix of a registration.
std::string Suffix(const DeviceRegisterSNSArgs& args) {
    return "character=" + args.UserID.value_or("") + " language=" + args.Language.value_or("") +
           " DeviceToken==" + args.DeviceToken.value_or("");
}

}  // namespace

SDKPush* SDKPush::Instance() {
    State* state = g_state.Get();
    return state ? &state->facade : nullptr;
}

void SDKPush::ClearBadgeNumber() {
    Log("SDKPush ClearBadgeNumber");
    try {
        const Platform::Android::JavaObject badge(kBadgeUtilClass);
        badge.CallStatic("resetBadgeCount");
    } catch (...) {
        Log("SDKPush ClearBadgeNumber Exception:" + Host::CaughtException::Current().message);
    }
}

void SDKPush::SetPushArgs(std::shared_ptr<DeviceRegisterSNSArgs> args) {
    if (State* state = g_state.Get()) state->sRegisterSnsArgs = std::move(args);
}

std::shared_ptr<DeviceRegisterSNSArgs> SDKPush::PushArgs() {
    const State* state = g_state.Peek();
    return state ? state->sRegisterSnsArgs : nullptr;
}

void SDKPush::Init(Mode mode, std::shared_ptr<DeviceRegisterSNSArgs> args, InitCallBack callBack,
                   const std::optional<std::string>& config1, const std::optional<std::string>& config2,
                   bool debugMode) {
    Log("SDKPush Init with mode: " + Name(mode) + " debugMode: " + (debugMode ? "True" : "False"));
    auto answer = [&](ResultCode code, const std::string& message, const Host::Any& data) {
        if (callBack) callBack(code, message, data);
    };
    try {
        Push::Proxy::LoadAdapters();
        if (!args) args = std::make_shared<DeviceRegisterSNSArgs>();
        V3SDKManager* hub = V3SDKManager::Instance();
        if (Blank(args->BundleID)) args->BundleID = Utils::CommonUtil::GetBundleId();
        if (Blank(args->BundleID)) return answer(ResultCode::Error, "bundleId is null or empty error", {});
        if (Blank(args->UserID) && hub) args->UserID = hub->CharacterInfo().CharacterId;
        if (Blank(args->UserID)) return answer(ResultCode::Error, "userID is null or empty error", {});
        if (Blank(args->UserName) && hub) {
            const SDKCharacterInfo& character = hub->CharacterInfo();
            args->UserName =
                Host::TextUtil::IsNullOrWhiteSpace(character.NickName) ? character.CharacterId : character.NickName;
        }
        if (Blank(args->UserName)) return answer(ResultCode::Error, "username is null or empty error", {});
        if (Blank(args->UserAccount) && hub) args->UserAccount = hub->AccountId();
        if (Blank(args->UserAccount)) return answer(ResultCode::Error, "userAccount is null or empty error", {});
        AutoUploadToken(mode, args);
        Push::Proxy* adapter = Push::Proxy::P(mode);
        if (!adapter) return;
        adapter->Init(
            [mode, callBack](ResultCode code, const std::string& message, const Host::Any& data) {
                if (code == ResultCode::OK)
                    Log(Host::Format("SDKPush {0} Init Success!", mode));
                else
                    Log(Host::Format("SDKPush Init Failed! code:{0}, msg:{1}, data:{2}", code, message,
                                     Host::As<std::string>(data) ? *Host::As<std::string>(data) : std::string()));
                if (callBack) callBack(code, message, data);
            },
            config1, config2, debugMode);
    } catch (...) {
        answer(ResultCode::Error, Host::Format("SDKPush Init Exception:{0}", Host::CaughtException::Current().message),
               std::string());
    }
}

void SDKPush::InitChannel(Mode mode, InitCallBack callBack, const std::optional<std::string>& config1,
                          const std::optional<std::string>& config2, bool debugMode) {
    Log("SDKPush Init with mode: " + Name(mode) + " debugMode: " + (debugMode ? "True" : "False"));
    try {
        Push::Proxy::LoadAdapters();
        if (Push::Proxy* adapter = Push::Proxy::P(mode))
            adapter->Init(std::move(callBack), config1, config2, debugMode);
    } catch (...) {
    }
}

bool SDKPush::AutoUploadToken(const std::vector<Mode>& modes, std::shared_ptr<DeviceRegisterSNSArgs> args) {
    Log("AutoUploadToken");
    bool last = false;
    for (const Mode mode : modes) last = AutoUploadToken(std::optional<Mode>(mode), args);
    return last;
}

bool SDKPush::AutoUploadToken(std::optional<Mode> mode, std::shared_ptr<DeviceRegisterSNSArgs> args) {
    Log("AutoUploadToken");
    try {
        if (!mode) {
            Log("Can't set auto upload token while mode null.");
            return false;
        }
        Push::Proxy::LoadAdapters();
        State* state = g_state.Get();
        Push::Proxy* adapter = Push::Proxy::P(*mode);
        if (!state || !adapter) {
            Log("Can't set auto upload token while mode not config." + Name(*mode));
            KeyEvent("Error", "Can't set auto upload token while mode not config", "");
            return false;
        }
        bool removed = false;
        if (const auto it = state->_autoTokenPackets.find(*mode); it != state->_autoTokenPackets.end()) {
            Log("Removed auto upload token." + Name(*mode));
            const SDKPush::OnTokenReceived handler = it->second._tokenReceived;
            state->_autoTokenPackets.erase(it);
            adapter->RemoveTokenReceived(handler);
            removed = true;
        }
        if (!args) return removed;
        const std::string characterId = args->UserID.value_or("");
        if (Host::TextUtil::IsNullOrWhiteSpace(characterId)) {
            const std::string line = "Can't auto upload push token while character id null.";
            Log(line);
            KeyEvent("Error", line, "");
            return false;
        }
        if (Blank(args->DeviceType)) {
            switch (*mode) {
                case Mode::FCM: args->DeviceType = "fcm"; break;
                case Mode::APNS: args->DeviceType = "apns"; break;
                case Mode::BaiduSpp: args->DeviceType = "baiduspp"; break;
                case Mode::Android: args->DeviceType = adapter->GetDeviceType(); break;
                case Mode::HuaweiHms: args->DeviceType = "huaweihms"; break;
            }
            Log("Fill device type into auto upload token args." + args->DeviceType.value_or(""));
        }
        Log("AutoUploadToken args.DeviceType:" + args->DeviceType.value_or(""));
        if (Blank(args->Language)) args->Language = Foundation::LocaleLanguageCode();
        Log("AutoUploadToken args.Language:" + args->Language.value_or(""));
        Log("Create auto upload push token packet.");
        auto handler = std::make_shared<const std::function<void(const Host::Any&, const PushTokenReceivedEventArgs&)>>(
            [args, characterId](const Host::Any&, const PushTokenReceivedEventArgs& event) {
                OnToken(args, characterId, event);
            });
        state->_autoTokenPackets[*mode] = AutoTokenPacket{args, handler};
        adapter->AddTokenReceived(handler);
        Log("Auto upload token, type:" + Name(*mode));
        return true;
    } catch (...) {
        KeyEvent("Error", "Exception enable auto upload push token.msg=" + Host::CaughtException::Current().message,
                 "");
    }
    return false;
}

void SDKPush::AddTokenReceived(Mode mode, OnTokenReceived handler) {
    Log("SDKPush AddTokenReceived with mode: " + Name(mode));
    Push::Proxy::LoadAdapters();
    if (Push::Proxy* adapter = Push::Proxy::P(mode)) adapter->AddTokenReceived(std::move(handler));
}

void SDKPush::RemoveTokenReceived(Mode mode, const OnTokenReceived& handler) {
    Log("SDKPush RemoveTokenReceived with mode: " + Name(mode));
    if (Push::Proxy* adapter = Push::Proxy::P(mode)) adapter->RemoveTokenReceived(handler);
}

void SDKPush::AddMessageReceived(Mode mode, OnMessageReceived handler) {
    Log("SDKPush AddMessageReceived with mode: " + Name(mode));
    try {
        Push::Proxy::LoadAdapters();
        if (Push::Proxy* adapter = Push::Proxy::P(mode)) adapter->AddMessageReceived(std::move(handler));
    } catch (...) {
    }
}

void SDKPush::RemoveMessageReceived(Mode mode, const OnMessageReceived& handler) {
    Log("SDKPush RemoveMessageReceived with mode: " + Name(mode));
    try {
        if (Push::Proxy* adapter = Push::Proxy::P(mode)) adapter->RemoveMessageReceived(handler);
    } catch (...) {
    }
}

void SDKPush::OnReceivedDeviceToken(ReceivedToken callBack) {
    State* state = g_state.Get();
    if (!state) {
        Log("OnReceivedDeviceToken cause exception, e = no running host");
        if (callBack) callBack(std::nullopt);
        return;
    }
    state->ReceivedTokenCallback = std::move(callBack);
}

SDKPush::ReceivedToken SDKPush::TakeReceivedTokenCallback() {
    State* state = g_state.Get();
    return state ? std::exchange(state->ReceivedTokenCallback, nullptr) : nullptr;
}

bool SDKPush::HasReceivedTokenCallback() {
    const State* state = g_state.Peek();
    return state && state->ReceivedTokenCallback;
}

void SDKPush::SeedDelay(unsigned seed) {
    if (State* state = g_state.Get()) state->random.seed(seed);
}

void SDKPush::RegisterPushTokenToSNS(std::shared_ptr<DeviceRegisterSNSArgs> args, InitCallBack callBack) {
    auto answer = [callBack](ResultCode code, const std::string& message) {
        if (callBack) callBack(code, message, Host::Any{});
    };
    if (!args) {
        Log("Fail RegisterPushTokenToSNS while DeviceRegisterSNSArgs is null.");
        return answer(ResultCode::Error, "DeviceRegisterSNSArgs is null.");
    }
    Log("RegisterPushTokenToSNS, deviceType:" + args->DeviceType.value_or("") +
        ", deviceToken:" + Network::Http::MaskTail(args->DeviceToken.value_or("")));
    auto params = std::make_shared<SDKCore::ParamMap>();
    using Field = std::pair<const char*, const std::optional<std::string>*>;
    const Field always[] = {{"device_type", &args->DeviceType}, {"device_token", &args->DeviceToken},
                            {"user_id", &args->UserID},         {"for_user", &args->UserAccount},
                            {"user_name", &args->UserName},     {"language", &args->Language}};
    const Field whenSet[] = {{"location", &args->Location},      {"baidu_appid", &args->BaiduAppID},
                             {"baidu_user", &args->BaiduUserID}, {"baidu_channel", &args->BaiduChannel},
                             {"appID", &args->BundleID},         {"device_id", &args->DeviceID}};
    for (const auto& [name, field] : always) (*params)[name] = field->value_or("");
    for (const auto& [name, field] : whenSet)
        if (!Blank(*field)) (*params)[name] = **field;
    Log("Register push token character id:" + args->UserID.value_or(""));
    const std::string platform = args->DeviceType.value_or("");
    KeyEvent("RegisterPushTokenToSNS",
             "SDKPush start RegisterPushTokenToSNS. character=" + args->UserID.value_or("") +
                 " language=" + args->Language.value_or("") + " DeviceToken==" + args->DeviceToken.value_or(""),
             platform);
    SDKCore::VYNCharacterRequest(
        Names::ServerName::Message, "/device/register/aws", SDKCore::Method::Post, params,
        [args, answer, platform](bool success, const std::optional<std::string>& message,
                                 const std::optional<std::string>& content) {
            const std::string text = message.value_or("");
            Log(Host::Format("success = {0} message = {1} data = {2}", success, text, content.value_or("")));
            if (!content) {
                Log(std::string("Error register PushTokenToSNS while content response null.") +
                    (success ? "True" : "False") + " " + text);
                answer(ResultCode::Error, "Content response null.");
                KeyEvent(
                    "RegisterPushTokenToSNS",
                    Host::Format("Fail RegisterPushTokenToSNS while response content null. success={0} message={1} ",
                                 success, text) +
                        Suffix(*args),
                    platform);
                return;
            }
            Log("RegisterPushTokenToSNS content " + *content);
            json reply = Utils::ParseReply(*content);
            if (!reply.is_object()) reply = json::object();
            const auto statusIt = reply.find("status");
            const std::string status =
                statusIt == reply.end() ? std::string() : Utils::ValueText(*statusIt).value_or("");
            Log("RegisterPushTokenToSNS status = : " + status);
            if (success && status == "True") return answer(ResultCode::OK, "success");
            Log("RegisterPushTokenToSNS : " + text);
            std::string error = text;
            if (text == "success") {
                const auto it = reply.find("error_msg");
                error = it == reply.end() ? std::string() : Utils::ValueText(*it).value_or("");
            }
            answer(ResultCode::Error, error);
            KeyEvent("RegisterPushTokenToSNS",
                     Host::Format("Fail RegisterPushTokenToSNS. success={0} message={1} content={2} ", success, text,
                                  *content) +
                         Suffix(*args),
                     platform);
        });
}

namespace {

// The answer of a block-list call, the same for both except where `isGet` says.
void BlockListAnswer(bool isGet, const SDKPush::BlockListMessageTagsCallBack& callBack, bool success,
                     const std::optional<std::string>& message, const std::optional<std::string>& content) {
    const char* name = isGet ? "GetBlockListMessageTags" : "SetBlockListMessageTags";
    auto answer = [&](bool ok, const std::string& msg, const std::string& data) {
        if (callBack) callBack(ok, msg, data);
    };
    try {
        Log(Host::Format("{0} success = {1} message = {2} data = {3}", name, success, message.value_or(""),
                         content.value_or("")));
        if (!success) return answer(false, message.value_or(""), "");
        const json reply = content ? Utils::ParseReply(*content) : json();
        if (!reply.is_object()) return answer(false, "errorCode: null", "");
        if (const auto code = reply.find("error_code"); code != reply.end()) {
            const auto msg = reply.find("error_msg");
            return answer(false,
                          "errorCode: " + Utils::ValueText(*code).value_or("") + ", errorMsg: " +
                              (msg == reply.end() ? std::string() : Utils::ValueText(*msg).value_or("")),
                          "");
        }
        if (isGet) {
            const bool ok = reply.contains("message_tags");
            return answer(ok, ok ? message.value_or("") : "content has no message_tags", *content);
        }
        const auto flag = reply.find("success");
        const bool ok =
            flag != reply.end() && Host::TextUtil::ToLowerAscii(Utils::ValueText(*flag).value_or("")) == "true";
        answer(ok, ok ? message.value_or("") : *content, *content);
    } catch (...) {
        answer(false, std::string(name) + " exception: " + Host::CaughtException::Current().message, "");
    }
}

}  // namespace

void SDKPush::GetBlockListMessageTags(BlockListMessageTagsCallBack callBack) {
    SDKCore::VYNCharacterRequest(
        Names::ServerName::Message, "/user/blocklist/messagetags", SDKCore::Method::Get,
        std::make_shared<SDKCore::ParamMap>(),
        [callBack](bool success, const std::optional<std::string>& message, const std::optional<std::string>& content) {
            BlockListAnswer(true, callBack, success, message, content);
        });
}

void SDKPush::SetBlockListMessageTags(const std::optional<std::string>& messageTags,
                                      BlockListMessageTagsCallBack callBack) {
    auto params = std::make_shared<SDKCore::ParamMap>();
    (*params)["message_tags"] = Blank(messageTags) ? std::string() : *messageTags;
    SDKCore::VYNCharacterRequest(
        Names::ServerName::Message, "/user/blocklist/messagetags", SDKCore::Method::Put, params,
        [callBack](bool success, const std::optional<std::string>& message, const std::optional<std::string>& content) {
            BlockListAnswer(false, callBack, success, message, content);
        });
}

}  // namespace Vyn
