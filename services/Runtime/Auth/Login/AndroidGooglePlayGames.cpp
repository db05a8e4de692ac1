#include "services/Runtime/Auth/Login/AndroidGooglePlayGames.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Text.h"
#include "platform/android/VynLogin.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Native/AndroidNativeProxies.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using CredentialText::Log;

nlohmann::json JsonOf(const Host::Any& value) {
    if (const auto* text = Host::As<std::string>(value)) return *text;
    if (const auto* flag = Host::As<bool>(value)) return *flag;
    if (const auto* number = Host::As<int>(value)) return *number;
    if (const auto* number = Host::As<std::int64_t>(value)) return *number;
    if (const auto* number = Host::As<double>(value)) return *number;
    if (const auto* json = Host::As<nlohmann::json>(value)) return *json;
    return nullptr;
}

}  // namespace

AndroidGooglePlayGames::AndroidGooglePlayGames() {
    try {
        object_ = Platform::Android::JavaObject(std::string(Platform::Android::kGooglePlayGamesClass));
    } catch (const std::exception& e) {
        Log(std::string("AndroidGooglePlayGames: no Play Games class.e=") + e.what());
    }
}

template <typename R, typename... Args>
void AndroidGooglePlayGames::Call(const char* method, OnVynSDKFinish<std::string> handler, Args&&... args) {
    try {
        auto callback = std::make_shared<AndroidNativeCallback>(handler);
        // The boolean some calls answer is not read.
        object_.Call<R>(method, Utils::CommonUtil::GetAndroidCurrentActivity(), std::forward<Args>(args)...,
                        Platform::Android::ProxyRef(callback));
    } catch (const std::exception& e) {
        Log(std::string("AndroidGooglePlayGames ") + method + " error.e=" + e.what());
        VynThreadMgr::RunInMainThread([handler, error = std::string(e.what())] {
            if (handler) handler(false, Codes::CODE_FAIL, error, std::string());
        });
    }
}

void AndroidGooglePlayGames::Init(const std::map<std::string, Host::Any>& args, OnVynSDKFinish<std::string> handler) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : args) object[key] = JsonOf(value);
    Call<void>("init", std::move(handler), object.dump());
}

void AndroidGooglePlayGames::RequestServerSideAccess(bool forceRefresh, OnVynSDKFinish<std::string> handler) {
    Call<void>("requestServerSideAccess", std::move(handler), forceRefresh);
}

void AndroidGooglePlayGames::LoadCurrentPlayer(OnVynSDKFinish<std::string> handler) {
    Call<bool>("loadCurrentPlayer", std::move(handler));
}

void AndroidGooglePlayGames::CheckAuthenticated(OnVynSDKFinish<std::string> handler) {
    Call<bool>("checkAuthenticated", std::move(handler));
}

void AndroidGooglePlayGames::Login(LoginHandler handler) {
    RequestServerSideAccess(false, [this, handler](bool success, std::int32_t code, const std::string& message,
                                                   const std::string& data) {
        if (!(success && code == Codes::CODE_SUCCEED) || Host::TextUtil::IsNullOrWhiteSpace(data)) {
            Log("Fail login google play games while server side access requested none.");
            if (handler) handler(success, code, message, std::nullopt);
            return;
        }
        Log("Finish request server sidle access before login google play games.");
        LoginResult result{{"token", data}};
        LoadCurrentPlayer([handler, result](bool loaded, std::int32_t playerCode, const std::string& playerMessage,
                                            const std::string& player) mutable {
            Log("Finish load current player while login google play games.");
            const auto json = Host::TextUtil::IsNullOrWhiteSpace(player)
                                  ? nlohmann::json()
                                  : nlohmann::json::parse(player, nullptr, false);
            std::optional<std::string> id;
            if (json.is_object())
                if (const auto it = json.find("id"); it != json.end() && !it->is_null())
                    id = it->is_string() ? it->get<std::string>() : it->dump();
            result["id"] = id;
            if (handler) handler(loaded, playerCode, playerMessage, result);
        });
    });
}

}  // namespace Vyn
