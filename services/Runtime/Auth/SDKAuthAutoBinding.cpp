// The automatic bindings the login road asks for: a social account without characters bound to the
// device's guest account, and a guest login bound to Google Play Games once per installation, each
// while the channel configuration turns it on (above the channel bridges).
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"

namespace Vyn {

namespace {
using Code = SDKAuth::AuthV3CallbackCode;
using Login::Platform;

constexpr const char* kFirstInstallKey = "isVynFirstInstall";

bool ConfiguredOn(AuthParameterKey key) {
    return Host::TextUtil::ToLowerInvariant(SDKAuth::GetChannelCustomParams(ToParameterString(key)).value_or("")) ==
           "true";
}
}  // namespace

void SDKAuthImplement::CheckAutoBindingAnonymous(Platform platform, SDKAuth::AuthCallBack callBack) {
    const SDKAuth::AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    const bool on = ConfiguredOn(AuthParameterKey::AutoBinding);
    CredentialText::Log(Host::Format("Check auto binding third platform with Anonymous.config={0} platform={1}",
                                     on ? "true" : "false", platform));
    if (!on) {
        answer(Code::AUTH_NOT_SUPPORT_ERROR, "Not config", Host::Any{});
        return;
    }
    CredentialText::Log("Now, auto to bind Anonymous with the third platform which none character.");
    const auto channel = GetChannelPlatformInitParameter();
    auto guest = std::make_shared<SDKAuthInitparameter>(channel ? channel->Udid : std::nullopt);
    guest->Platform = Platform::Anonymous;
    if (channel) {
        guest->Account = channel->Account;
        guest->Password = channel->Password;
    }
    CredentialText::Log("To login Anonymous at first before bind third platform which none character.");
    SDKAuth::InitAndLoginV3(
        guest,
        [platform, answer](Code code, const std::string& message, const Host::Any& data) {
            CredentialText::Log(Host::Format(
                "Finish login Anonymous at first before bind third platform which none character.{0} {1} {2}", code,
                message, LoginAnswer::ReplyForLog(LoginAnswer::Text(data))));
            // Without the guest's account there is nothing to bind to: the account logged in now
            // would be whichever was current before.
            if (code != Code::AUTH_SUCCESS && code != Code::AUTH_EMPTY_CHARACTER && code != Code::AUTH_HAS_CHARACTER) {
                answer(code, message, data);
                return;
            }
            AuthorizeBindIdentity(platform, [answer](Code bound, const std::string& boundMessage, Host::Any boundData) {
                CredentialText::Log(Host::Format(
                    "Finish auto to bind Anonymous with the third platform which none character.{0} {1} {2}", bound,
                    boundMessage, LoginAnswer::ReplyForLog(LoginAnswer::Text(boundData))));
                answer(bound, boundMessage, std::move(boundData));
            });
        },
        true);
}

void SDKAuthImplement::CheckAutoBindingWithGooglePlayGames() {
    const std::string value = Host::Preferences::GetString(kFirstInstallKey, "");
    const bool on = ConfiguredOn(AuthParameterKey::AutoBindingWithGooglePlayGames);
    // The channel's own adapter stands in when the build registered none.
    if (on) LoadChannelAdapter(Platform::GooglePlayGames);
    const bool exists = Login::Proxy::P(Platform::GooglePlayGames) != nullptr;
    CredentialText::Log(Host::Format("Check auto binding with GooglePlayGames.value={0} config={1} existGooglePlayGames={2}",
                                     value, on ? "true" : "false", exists ? "true" : "false"));
    if (!on || !exists || !Host::TextUtil::IsNullOrWhiteSpace(value)) return;
    // Tried once per installation: the mark is saved before the binding starts.
    Host::Preferences::SetString(kFirstInstallKey, "true");
    Host::Preferences::Save();
    const std::string clientId =
        SDKAuth::GetChannelCustomParams(ToParameterString(AuthParameterKey::GooglePlayGamesClientId)).value_or("");
    CredentialText::Log("To auto bind GooglePlayGames while handle Anonymous auth result." + clientId);
    const auto channel = GetChannelPlatformInitParameter();
    auto param = channel ? std::make_shared<SDKAuthInitparameter>(*channel) : std::make_shared<SDKAuthInitparameter>();
    param->Platform = Platform::GooglePlayGames;
    param->Args = std::map<std::string, Host::Any>{{"id", clientId}};
    SDKAuth::BindAccountV3(param, [](Code code, const std::string& message, const Host::Any& data) {
        CredentialText::Log(
            Host::Format("Finish auto bind GooglePlayGames while handle Anonymous auth result.{0} {1} {2}", code,
                         message, LoginAnswer::ReplyForLog(LoginAnswer::Text(data))));
    });
}

}  // namespace Vyn
