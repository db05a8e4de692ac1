#include "services/Runtime/Auth/SDKAuth.h"

#include <map>
#include <mutex>

#include "host/base/Format.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn {

namespace {
struct Parameters {
    std::mutex mutex;
    std::map<Login::Platform, std::shared_ptr<const SDKAuthInitparameter>> byPlatform;
    Login::Platform current = Login::Platform::Unknown;
};
Utils::RunShared<Parameters> g_parameters;
}  // namespace

std::string SDKAuthInitparameter::ToString() const {
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
    const std::string clientInfo = ClientInfo ? Host::Format("{0} entries", ClientInfo->size()) : std::string();
    return Host::Format("Platform: {0}, ClientInfo: {1}, Account: {2}, Password: {3}, ", Platform, clientInfo,
                        text(Account), "") +
           "Udid: " + text(Udid) + ", AppId: " + text(AppId) + ", AppKey: " + text(AppKey) +
           ", IsoCountryCode: " + text(IsoCountryCode) + ", Permissions: " + text(Permissions) + ", " +
           Host::Format("Phone: {0}, Code: {1}, MailAddress: {2}, BoundSns: {3}, RedirectURL: {4}, "
                        "UniversalLink: {5},RevokeOldRefreshTokens: {6}",
                        Phone, "", text(MailAddress), BoundSns, RedirectURL, UniversalLink, RevokeOldRefreshTokens);
}

std::map<Login::Platform, std::shared_ptr<const SDKAuthInitparameter>> SDKAuthImplement::mInitializeed() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return {};
    std::lock_guard lock(parameters->mutex);
    return parameters->byPlatform;
}

std::shared_ptr<const SDKAuthInitparameter> SDKAuthImplement::GetPlatformInitParameter(Login::Platform platform) {
    const auto parameters = g_parameters.Get();
    if (!parameters) return nullptr;
    std::lock_guard lock(parameters->mutex);
    const auto it = parameters->byPlatform.find(platform);
    return it == parameters->byPlatform.end() ? nullptr : it->second;
}

Login::Platform SDKAuthImplement::CurrentPlatform() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return Login::Platform::Unknown;
    std::lock_guard lock(parameters->mutex);
    return parameters->current;
}

AntiAddictionInfo SDKAuth::GetCertificationInfo() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub ? hub->AuthResultInfo().GetAntiAddictionInfo() : AntiAddictionInfo();
}

std::shared_ptr<const SDKAuthInitparameter> SDKAuth::GetSDKAuthInitialedParameter(Login::Platform platform) {
    const auto parameters = g_parameters.Get();
    if (!parameters) return nullptr;
    std::lock_guard lock(parameters->mutex);
    if (platform == Login::Platform::Unknown) platform = parameters->current;
    const auto it = parameters->byPlatform.find(platform);
    return it == parameters->byPlatform.end() ? nullptr : it->second;
}

void SDKAuth::SetSDKAuthInitialedParameter(Login::Platform platform,
                                           std::shared_ptr<const SDKAuthInitparameter> parameter) {
    const auto parameters = g_parameters.Get();
    if (!parameters) return;
    std::lock_guard lock(parameters->mutex);
    parameters->byPlatform[platform] = std::move(parameter);
    parameters->current = platform;
}

}  // namespace Vyn
