#include "services/Runtime/Auth/Login/GooglePlayGamesLogin.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
using CredentialText::Log;
using Login::ResultCode;

Host::Any DataOf(const std::optional<AndroidGooglePlayGames::LoginResult>& result) {
    if (!result) return Host::Any{};
    return *result;
}
}  // namespace

void GooglePlayGamesLogin::BootstrapInit() {
    Login::Proxy::RegisterOnce<GooglePlayGamesLogin>(Login::Platform::GooglePlayGames);
}

void GooglePlayGamesLogin::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                                const std::optional<std::string>&, bool) {
    Log("Google play games init.");
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::GooglePlayGames);
    const GooglePlayGamesLoginArgs args(parameter && parameter->Args ? *parameter->Args
                                                                     : std::map<std::string, Host::Any>{});
    _androidGooglePlayGames.Init(args.Entries(), [callBack](bool success, std::int32_t code, const std::string& message,
                                                            const std::string& data) {
        if (callBack)
            callBack(success && code == Codes::CODE_SUCCEED ? ResultCode::OK : ResultCode::Error, message, data);
    });
}

void GooglePlayGamesLogin::Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) {
    Log("Google play games login.");
    _androidGooglePlayGames.Login(Host::Bind(this, [this, callBack](
                                                       bool success, std::int32_t code, const std::string& message,
                                                       std::optional<AndroidGooglePlayGames::LoginResult> data) {
        Log(Host::Format("Finish login google play games.{0} {1} {2}", success ? "True" : "False", code, message));
        ResultCode answer = ResultCode::Error;
        std::string text;
        if (success && code == Codes::CODE_SUCCEED) {
            const auto value = [&](const char* key) -> std::optional<std::string> {
                if (!data) return std::nullopt;
                const auto it = data->find(key);
                return it == data->end() ? std::nullopt : it->second;
            };
            const auto token = value("token");
            if (!token || Host::TextUtil::IsNullOrWhiteSpace(*token)) {
                Log("Fail login google play games while server auth code invalid.");
                text = "server auth code invalid.errMsg=" + message;
            } else {
                mUserId = value("id").value_or("");
                mToken = nlohmann::json{{"server_auth_code", *token}}.dump();
                Log(value("id") ? "Succeed login google play games with a player id."
                                : "Succeed login google play games without a player id.");
                answer = ResultCode::OK;
                text = message;
            }
        } else {
            text = Host::Format("success={0} errorCode={1} errMsg={2} ", success ? "True" : "False", code, message);
            Log("Fail login google play games." + text);
        }
        // One pump later, as the class's answers come.
        VynThreadMgr::RunInMainThread([callBack, answer, text, payload = DataOf(data)] {
            if (callBack) callBack(answer, text, payload);
        });
    }));
}

void GooglePlayGamesLogin::Logout(SDKLogin::LoginCallBack callBack) {
    Log("Google play games logout");
    if (callBack) callBack(ResultCode::OK, "", Host::Any{});
}

void GooglePlayGamesLogin::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    if (callBack) callBack(ResultCode::Error, "Not support refresh token.GooglePlayGamesLogin", std::string());
}

}  // namespace Vyn
