// AppInfoProvider: what the app start-up hands the services integration: every answer is asked
// afresh of Qor::AppInfos and Qor::PlatformInfo at the question, nothing is kept here. Main thread.
#pragma once

#include <string>

#include "common/Runtime/SDK/ISDKContext.h"
#include "integration/Script/SDK/IAppInfoProvider.h"
#include "services/Runtime/Utils/Names.h"

class AppInfoProvider : public Qor::IAppInfoProvider, public Qor::ISDKContext {
public:
    // "gold" and "beta" exactly; every other text is dev.
    static Vyn::Names::Env ParseEnv(const std::string& env);
    // The names settings' address of the environment and edition; "" with the error "Failed to
    // resolve names address, env: {0}, domestic: {1}" when none fits (dev in the mainland edition).
    static std::string GetNamesAddress(Vyn::Names::Env env);

    std::string ChannelIdentifier() const override;
    std::string BundleID() const override;
    // The development services file's name service when one was given, else GetNamesAddress(Env()).
    std::string NameAddress() const override;
    Vyn::Names::Env Env() const override;
    std::string ClientKey() const override;
    std::string GameID() const override;
    // "" while the device identity refuses (not yet allowed, or its store not ready).
    std::string UDID() const override;
    // The resource version; "" when the application version is not a version number (GameApp
    // reported that once at start).
    std::string GameVersion() const override;
    bool DomesticEdition() const override;
    bool UserPrivacyAuthorized() const override;
    bool X86() const override;
    bool ChromeOS() const override;
    bool Debug() const override;
};
