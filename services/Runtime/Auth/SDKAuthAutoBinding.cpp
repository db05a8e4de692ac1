// The automatic bindings the login road asks for: so far only their configuration checks, which
// keep them off unless the channel configuration turns them on (above the channel bridges).
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"

namespace Vyn {

namespace {
bool ConfiguredOn(AuthParameterKey key) {
    return Host::Text::ToLowerInvariant(SDKAuth::GetChannelCustomParams(ToParameterString(key)).value_or("")) == "true";
}
}  // namespace

void SDKAuthImplement::CheckAutoBindingAnonymous(Login::Platform platform, SDKAuth::AuthCallBack callBack) {
    const bool on = ConfiguredOn(AuthParameterKey::AutoBinding);
    CredentialText::Log(Host::Format("Check auto binding third platform with Anonymous.config={0} platform={1}",
                                     on ? "true" : "false", platform));
    // The binding itself is not built: turned on, it is refused the same way.
    if (callBack) callBack(SDKAuth::AuthV3CallbackCode::AUTH_NOT_SUPPORT_ERROR, "Not config", Host::Any{});
}

void SDKAuthImplement::CheckAutoBindingWithGooglePlayGames() {
    const std::string value = Host::Preferences::GetString("isVynFirstInstall", "");
    const bool on = ConfiguredOn(AuthParameterKey::AutoBindingWithGooglePlayGames);
    const bool exists = Login::Proxy::P(Login::Platform::GooglePlayGames) != nullptr;
    CredentialText::Log(Host::Format("Check auto binding with GooglePlayGames.value={0} config={1} existGooglePlayGames={2}",
                                     value, on ? "true" : "false", exists ? "true" : "false"));
    if (!on || !exists || !Host::Text::IsNullOrWhiteSpace(value)) return;
    // The binding itself is not built, so the one try of this installation is kept for it.
    CredentialText::Log("Auto bind GooglePlayGames is not available.");
}

}  // namespace Vyn
