// The name service's requests: the locate request with its cache and refresh timer, the switch
// probe and the content-delivery probe. All through the request helper; answers on the main thread.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/SystemInfo.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {
void LogLine(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
void LogError(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
}
std::string Text(const std::optional<std::string>& text) {
    return text.value_or("");
}
}  // namespace

void Names::Init(const std::string& gameID, const std::string& gameVersion, Env env, NamesInitCallBack callBack,
                 const std::string& namesAddress, bool needClearCache) {
    const std::string key = CacheKey(gameID, env);
    if (needClearCache) {
        Host::Preferences::DeleteKey(key);
        Host::Preferences::Save();
    }
    if (!Host::TextUtil::IsNullOrWhiteSpace(gameID)) {
        const std::string cached = Host::Preferences::GetString(key, "");
        if (!Host::TextUtil::IsNullOrWhiteSpace(cached)) {
            // A cached answer that does not parse, or names no service, leaves the table as it was.
            const auto before = _servicesDict;
            const auto listBefore = _serverList;
            ServersList();
            if (ParsingInitCallback(cached) && !_servicesDict->empty()) {
                LogLine("Names init finished with cached data." + cached);
                const std::string message =
                    nlohmann::json{{"message", "Names init finished with cached data."}, {"data", cached}}.dump();
                if (callBack) std::exchange(callBack, nullptr)(true, message);
            } else {
                // (The table's keys are constant: put the old one back by copying it in.)
                _servicesDict.reset();
                if (before) _servicesDict.emplace(*before);
                _serverList = listBefore;
            }
        }
    }
    Init(gameID, gameVersion, env, std::move(callBack), true, namesAddress);
}

void Names::Init(const std::string& gameID, const std::string& gameVersion, Env env, NamesInitCallBack callBack,
                 bool /*retryEnable*/, const std::string& namesAddress) {
    Locate(gameID, gameVersion, env, std::move(callBack), namesAddress);
}

void Names::Locate(const std::string& gameID, const std::string& gameVersion, Env env, NamesInitCallBack callBack,
                   const std::string& namesAddress) {
    LogLine(Host::Format("Init vyn sdk.gameId={0} env={1} version={2}", gameID, env, V3SDKManager::Version));
    this->env = env;
    _gameId = gameID;
    _gameVersion = gameVersion;
    if (Host::TextUtil::IsNullOrWhiteSpace(namesAddress)) {
        LogError("Fail init vyn names while names address is null or empty.");
        if (callBack) callBack(false, "Fail init vyn names,Name address is null or empty,Please check it in init args.");
        return;
    }
    std::string services;
    for (const std::string& name : ServersList()) services += (services.empty() ? "" : ",") + name;
    const std::string url = Host::TextUtil::Trim(namesAddress) + "/batchlocate?client_id=" + gameID + ":" +
                            gameVersion + "&services=" + services + "&user=game:mytype";
    const std::string key = CacheKey(gameID, env);
    SDKCore::Get(url, ServerName::Name,
                 [key, callBack = std::move(callBack)](bool success, const std::optional<std::string>& message,
                                                       const std::optional<std::string>& body) {
                     Names& names = SharedInstance();
                     LogLine(Host::Format("Names init finished, success:{0}, message:{1}", success, Text(message)));
                     std::string answer = Text(message);
                     bool parsed = false;
                     if (success) {
                         answer = nlohmann::json{{"message", Text(message)}, {"data", Text(body)}}.dump();
                         parsed = body && names.ParsingInitCallback(*body);
                         if (parsed && !names._servicesDict->empty()) {
                             Host::Preferences::SetString(key, *body);
                             Host::Preferences::Save();
                         }
                     }
                     names.InitRefreshName(names._refreshNameTime);
                     if (callBack) callBack(parsed, answer);
                 });
}

void Names::GetSDKSwitch(const std::string& gameID, const std::string& gameVersion, Env /*env*/,
                         GetSDKSwitchCallBack callBack, const std::string& namesAddress) {
    if (Host::TextUtil::IsNullOrWhiteSpace(namesAddress)) {
        LogError("Fail get vyn switch while names address is null or empty.");
        if (callBack) callBack(false, "Fail get vyn switch while name address is null or empty.", namesAddress);
        return;
    }
    std::string version = Host::TextUtil::Trim(V3SDKManager::Version);
    if (version.size() > 2 && (version[0] == 'v' || version[0] == 'V'))
        version = Host::TextUtil::Trim(version.substr(1));
    const std::string url = Host::TextUtil::Trim(namesAddress) + "/sdkswitch?client_id=" + gameID + ":" + gameVersion +
                            "&game_id=" + gameID + "&sdk_version=" + version + "&os=" + Foundation::PlatformName() +
                            "&device_id=" + Host::SystemInfo::DeviceUniqueIdentifier();
    SDKCore::Get(url, ServerName::Name,
                 [namesAddress, callBack = std::move(callBack)](bool success,
                                                                const std::optional<std::string>& message,
                                                                const std::optional<std::string>& body) {
                     try {
                         LogLine(Host::Format("SDK Switch request finished, success:{0}, message:{1}", success,
                                              Text(body)));
                         if (!success) {
                             if (callBack) callBack(false, Text(message), namesAddress);
                             return;
                         }
                         if (auto deep = Utils::TooDeepReply(Text(body))) throw std::runtime_error(*deep);
                         const auto json = nlohmann::json::parse(Text(body), nullptr, false);
                         if (json.is_object() && json.contains("switch")) {
                             const auto& switches = json.at("switch");
                             VynSwitch::UpdateSwitchFromServer(switches);
                             if (callBack) callBack(true, Text(body), namesAddress);
                             return;
                         }
                         if (callBack) callBack(false, Text(body), namesAddress);
                     } catch (const std::exception& e) {
                         LogLine(std::string("SDK Switch request failed, message:") + e.what());
                         if (callBack) callBack(false, e.what(), namesAddress);
                     }
                 });
}

void Names::CdnRequest(const std::string& url, GetSDKSwitchCallBack callBack, const std::string& cdnUrl) {
    SDKCore::Get(url, ServerName::Name,
                 [cdnUrl, callBack = std::move(callBack)](bool success, const std::optional<std::string>& message,
                                                          const std::optional<std::string>& body) {
                     try {
                         LogLine(Host::Format("SDK cdn request finished, success:{0}, message:{1}", success,
                                              Text(body)));
                         if (!callBack) return;
                         if (!success || Host::TextUtil::IsNullOrWhiteSpace(Text(body))) {
                             callBack(false, Text(message), cdnUrl);
                             return;
                         }
                         std::string text = *body;
                         std::erase(text, '\n');
                         if (Host::TextUtil::ToLowerAscii(text) == "ok")
                             callBack(true, Text(message), cdnUrl);
                         else
                             callBack(false, *body, cdnUrl);
                     } catch (const std::exception& e) {
                         LogLine(std::string("SDK cdn request failed, message:") + e.what());
                         if (callBack) callBack(false, e.what(), cdnUrl);
                     }
                 });
}

void Names::InitRefreshName(std::int64_t expireSeconds) {
    LogLine(Host::Format("Init refresh name,expireSeconds={0}", expireSeconds));
    if (const auto timers = Utils::TimerManager::Instance())
        timers->RegisterTimer(_refreshNameTimerId, static_cast<float>(expireSeconds),
                              [] { SharedInstance().RefreshName(); }, -1, true);
}

void Names::RefreshName() {
    LogLine("Refresh name.");
    const auto info = SDKAppInfo::Current();
    const std::string gameId = info ? info->GameId : _gameId;
    const std::string gameVersion = info ? info->GameVersion : _gameVersion;
    Init(
        gameId, gameVersion, env,
        [](bool success, const std::string& message) {
            if (success)
                LogLine("Refresh name success.");
            else
                LogError("Refresh name failed." + message);
        },
        true, CurrentNameAddress);
}

}  // namespace Vyn
