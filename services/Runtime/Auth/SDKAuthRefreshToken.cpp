// The refresh-token request: the stored refresh token posted to the auth service's authorization,
// its reply stored as an authorization's (above the channel bridges and the account records).
#include <memory>
#include <optional>
#include <string>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/SystemInfo.h"
#include "services/Runtime/Auth/AuthorizeReply.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using Login::Platform;

}  // namespace

void SDKAuthImplement::VynRefreshToken(Platform platform, SDKAuth::AuthLoginCallBack callBack) {
    const auto refuse = [&callBack](const std::string& why) {
        Log(why);
        if (callBack) callBack(false, why, Host::Any{});
    };
    if (Host::TextUtil::ToLowerInvariant(SDKAuthParameterTool::GetValueWithKey("disable_vyn_refresh_token")) == "true")
        return refuse("Not need VynRefreshToken,vyncfg's key `disable_vyn_refresh_token` is true");
    if (VynSdk::IsDomesticChannel()) return refuse("VynRefreshToken not support domestic channel");
    V3SDKManager* hub = V3SDKManager::Instance();
    const std::string refreshToken = hub ? hub->RefreshToken() : std::string();
    if (Host::TextUtil::IsNullOrWhiteSpace(refreshToken)) return refuse("RefreshToken is null");
    if (Host::ToString(GetLoginRealPlatform(platform)) != hub->LastLoginPalform())
        return refuse("Auth VynRefreshToken failed, last login platform not same with current platform " +
                      Host::ToString(platform));

    const auto parameter = GetPlatformInitParameter(platform);
    auto form = std::make_shared<SDKCore::ParamMap>();
    (*form)["client_id"] = ClientID();
    (*form)["refresh_token"] = refreshToken;
    (*form)["scope"] = Host::TextUtil::Join(",", DefaultScope());
    (*form)["device_id"] = Host::SystemInfo::DeviceUniqueIdentifier();
    (*form)["udid"] = parameter ? parameter->Udid.value_or("") : std::string();
    const std::string country = parameter ? parameter->IsoCountryCode.value_or("") : std::string();
    (*form)["iso_country_code"] = Host::TextUtil::IsNullOrWhiteSpace(country) ? std::string() : country;
    (*form)["bundle_id"] = Foundation::BundleIdentifier();
    (*form)["revoke_old_refresh_tokens"] =
        std::string(parameter && parameter->RevokeOldRefreshTokens ? "true" : "false");
    const std::string shown = AuthorizeReply::FormForLog(*form, "refresh_token");
    Log("Auth VynRefreshToken...start request. service=Auth path=/authorize platform=" + Host::ToString(platform));
    SDKCore::VYNResuest(
        Names::ServerName::Auth, "/authorize", SDKCore::Method::Post, form,
        [platform, shown, callBack](bool success, const std::optional<std::string>& message,
                                    const std::optional<std::string>& content) {
            const std::string msg = message.value_or("");
            if (!success) {
                if (callBack)
                    callBack(false, Host::Format("Auth VynRefreshToken fail. platform= {0}, msg={1}", platform, msg),
                             Host::Any{});
                return;
            }
            const std::string text = content.value_or("");
            const bool stored = SetAuth2Info(platform, text);
            if (!stored) {
                const std::string line =
                    Host::Format("Auth VynRefreshToken fail. platform = {0}, msg = {1} param={2} content={3}", platform,
                                 msg, shown, LoginAnswer::ReplyForLog(text));
                Log(line);
                if (auto uploads = Utils::UploadLogUtil::Instance())
                    uploads->UploadCallback(Utils::UploadLogUtil::CN_VYN_LOGIN_AUTH, "AUTH_UNKNOWN_ERROR", line,
                                            Host::ToString(platform));
            }
            AnswerStored(stored, msg, text, callBack);
        });
}

}  // namespace Vyn
