// Qor::GameApp: the game's start of the services layer at boot, with its AppInfoProvider: the
// game's ids, the environment (gold unless the debug flag is on), the name-service address (the
// development services file's when one was given, else NamesSettings by environment and edition)
// and the device kind. Main thread.
#pragma once

#include <string>

#include "common/Runtime/SDK/ISDKContext.h"
#include "integration/Script/SDK/IAppInfoProvider.h"

namespace Qor {

class AppInfoProvider : public IAppInfoProvider, public ISDKContext {
public:
    static constexpr const char* kGameId = "j57";

    std::string ChannelIdentifier() const override { return "default"; }
    std::string BundleID() const override;
    // Empty, with the error "Failed to resolve names address, env: {0}, domestic: {1}", when none fits.
    std::string NameAddress() const override;
    Vyn::Names::Env Env() const override { return Vyn::Names::Env::gold; }
    std::string ClientKey() const override;
    std::string GameID() const override { return kGameId; }
    std::string UDID() const override;
    std::string GameVersion() const override;
    bool DomesticEdition() const override { return false; }
    bool UserPrivacyAuthorized() const override { return true; }
    bool X86() const override;
    bool ChromeOS() const override { return X86(); }
    bool Debug() const override { return false; }
};

class GameApp {
public:
    // Makes the provider and starts the services layer with it (once).
    static void Init();
    static bool Initialized();
};

}  // namespace Qor
