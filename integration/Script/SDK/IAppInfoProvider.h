// Qor::IAppInfoProvider: what the app tells the services layer about itself at boot (its
// identifiers, the name-service address, the environment and the device kind). The object the app
// hands over is also the adapters' Qor::ISDKContext. Main thread.
#pragma once

#include <string>

#include "services/Runtime/Utils/Names.h"

namespace Qor {

class IAppInfoProvider {
public:
    virtual ~IAppInfoProvider() = default;
    virtual std::string ChannelIdentifier() const = 0;
    virtual std::string BundleID() const = 0;
    // The name-service address.
    virtual std::string NameAddress() const = 0;
    virtual Vyn::Names::Env Env() const = 0;
    virtual std::string ClientKey() const = 0;
    virtual std::string GameID() const = 0;
    virtual std::string UDID() const = 0;
    virtual std::string GameVersion() const = 0;
    virtual bool DomesticEdition() const = 0;
    virtual bool UserPrivacyAuthorized() const = 0;
    virtual bool X86() const = 0;
    virtual bool ChromeOS() const = 0;
};

}  // namespace Qor
