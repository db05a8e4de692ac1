#include "services/Runtime/Auth/SDKAuth.h"

#include <map>
#include <mutex>

#include "host/base/Format.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Network/Http/LoginUdid.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/RunShared.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn {

namespace {
struct Parameters {
    std::mutex mutex;
    std::map<Login::Platform, std::shared_ptr<const SDKAuthInitparameter>> byPlatform;
    Login::Platform current = Login::Platform::Unknown;
    std::vector<std::string> defaultScope{"auth", "pay", "message"};
    bool isSwitchAccount = false;
    std::shared_ptr<const AuthAccountInfo> authResultInfo;
    // The login road's channel state.
    Login::Platform currentCcn = Login::Platform::Unknown;
    Host::Any extension;
    std::string udid;
};
Utils::RunShared<Parameters> g_parameters;
}  // namespace

std::string SDKAuthInitparameter::ToString() const {
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
    const std::string clientInfo = ClientInfo ? Host::Format("{0} entries", ClientInfo->size()) : std::string();
    return Host::Format("Platform: {0}, ClientInfo: {1}, Account: {2}, Password: {3}, ", Platform, clientInfo,
                        text(Account), "") +
           // Phone number and address in part only. The app key is a client secret for some channels (Facebook,
           // Twitter): never shown.
           "Udid: " + text(Udid) + ", AppId: " + text(AppId) + ", AppKey: " + (text(AppKey).empty() ? "" : "***") +
           ", IsoCountryCode: " + text(IsoCountryCode) + ", Permissions: " + text(Permissions) + ", " +
           Host::Format(
               "Phone: {0}, Code: {1}, MailAddress: {2}, BoundSns: {3}, RedirectURL: {4}, "
               "UniversalLink: {5},RevokeOldRefreshTokens: {6}",
               Network::Http::MaskPersonal(Phone), "", Network::Http::MaskPersonal(text(MailAddress)), BoundSns,
               RedirectURL, UniversalLink, RevokeOldRefreshTokens);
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

std::vector<std::string> SDKAuthImplement::DefaultScope() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return {"auth", "pay", "message"};
    std::lock_guard lock(parameters->mutex);
    return parameters->defaultScope;
}

void SDKAuthImplement::SetDefaultScope(std::vector<std::string> scopes) {
    const auto parameters = g_parameters.Get();
    if (!parameters) return;
    std::lock_guard lock(parameters->mutex);
    parameters->defaultScope = std::move(scopes);
}

std::string SDKAuthImplement::ClientID() {
    const auto info = SDKAppInfo::Current();
    return info ? info->ClientId() : std::string();
}

std::string SDKAuthImplement::ClientKey() {
    const auto info = SDKAppInfo::Current();
    return info ? info->ClientKey : std::string();
}

std::string SDKAuthImplement::AnonymousUserID() {
    const auto guest = GetPlatformInitParameter(Login::Platform::Anonymous);
    return guest ? guest->Account.value_or("") : std::string();
}

std::string SDKAuthImplement::AnonymousPassword() {
    const auto guest = GetPlatformInitParameter(Login::Platform::Anonymous);
    return guest ? guest->Password.value_or("") : std::string();
}

std::string SDKAuthImplement::CurrentAccountID() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub ? hub->AccountId() : std::string();
}

namespace {
std::optional<std::string> AdapterText(Login::Platform platform, const std::string Login::Proxy::*member) {
    const Login::Proxy* adapter = Login::Proxy::P(platform);
    if (!adapter) adapter = Login::Proxy::P(Login::Platform::Android);
    if (!adapter) return std::nullopt;
    return adapter->*member;
}
}  // namespace

std::optional<std::string> SDKAuth::Token(Login::Platform platform) {
    return AdapterText(platform, &Login::Proxy::mToken);
}

std::optional<std::string> SDKAuth::UserId(Login::Platform platform) {
    return AdapterText(platform, &Login::Proxy::mUserId);
}

std::vector<std::string> SDKAuth::DefaultScope() {
    return SDKAuthImplement::DefaultScope();
}

void SDKAuth::SetDefaultScope(std::vector<std::string> scopes) {
    SDKAuthImplement::SetDefaultScope(std::move(scopes));
}

bool SDKAuth::IsSwitchAccount() {
    const auto parameters = g_parameters.Get();
    return parameters && parameters->isSwitchAccount;
}

void SDKAuth::SetIsSwitchAccount(bool value) {
    if (const auto parameters = g_parameters.Get()) parameters->isSwitchAccount = value;
}

std::shared_ptr<const AuthAccountInfo> SDKAuth::AuthResultInfo() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return nullptr;
    std::lock_guard lock(parameters->mutex);
    return parameters->authResultInfo;
}

void SDKAuth::SetAuthAccountInfo(const std::string& content) {
    auto record = std::make_shared<AuthAccountInfo>();
    record->SetAuthAccountInfo(content);
    const auto parameters = g_parameters.Get();
    if (!parameters) return;
    std::lock_guard lock(parameters->mutex);
    parameters->authResultInfo = std::move(record);
}

void SDKAuth::ClearAuthResultInfo() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return;
    std::lock_guard lock(parameters->mutex);
    parameters->authResultInfo.reset();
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
    {
        std::lock_guard lock(parameters->mutex);
        parameters->byPlatform[platform] = std::move(parameter);
        parameters->current = platform;
    }
    // The transports' requests carry the current parameter's udid.
    Network::Http::LoginUdid::SetProvider([]() -> std::optional<std::string> {
        const auto current = GetSDKAuthInitialedParameter(Login::Platform::Unknown);
        return current ? current->Udid : std::nullopt;
    });
}

Login::Platform SDKAuthImplement::CurrentCcnPlatform() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return Login::Platform::Unknown;
    std::lock_guard lock(parameters->mutex);
    return parameters->currentCcn;
}

Host::Any SDKAuthImplement::Extension() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return {};
    std::lock_guard lock(parameters->mutex);
    return parameters->extension;
}

std::string SDKAuthImplement::Udid() {
    const auto parameters = g_parameters.Get();
    if (!parameters) return {};
    std::lock_guard lock(parameters->mutex);
    return parameters->udid;
}

void SDKAuthImplement::SetCurrentPlatform(Login::Platform platform) {
    if (const auto parameters = g_parameters.Get()) {
        std::lock_guard lock(parameters->mutex);
        parameters->current = platform;
    }
}

void SDKAuthImplement::SetCurrentCcnPlatform(Login::Platform platform) {
    if (const auto parameters = g_parameters.Get()) {
        std::lock_guard lock(parameters->mutex);
        parameters->currentCcn = platform;
    }
}

void SDKAuthImplement::SetExtension(Host::Any extension) {
    if (const auto parameters = g_parameters.Get()) {
        std::lock_guard lock(parameters->mutex);
        parameters->extension = std::move(extension);
    }
}

void SDKAuthImplement::SetUdid(std::string udid) {
    if (const auto parameters = g_parameters.Get()) {
        std::lock_guard lock(parameters->mutex);
        parameters->udid = std::move(udid);
    }
}

void SDKAuthImplement::StoreInitParameter(Login::Platform platform,
                                          std::shared_ptr<const SDKAuthInitparameter> parameter) {
    if (const auto parameters = g_parameters.Get()) {
        std::lock_guard lock(parameters->mutex);
        parameters->byPlatform[platform] = std::move(parameter);
    }
}

}  // namespace Vyn
