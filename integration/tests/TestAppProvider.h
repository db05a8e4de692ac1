// The tests' app-information provider: fixed ids, with the name address, the device kind and the
// debug flag a test picks.
#pragma once

#include <string>
#include <utility>

#include "common/Runtime/SDK/ISDKContext.h"
#include "integration/Script/SDK/IAppInfoProvider.h"

namespace Qor::Testing {

// One object stands for both interfaces, so a test can hand the same instance to code that takes
// either. The name address, device kind and debug flag are set in the constructor and have no
// setter, so a test that needs another combination builds another provider; the other getters
// return constants and depend on no state. Strings come back by value and stay valid after the
// provider is gone. By default X86 answers true and Debug false.
class TestAppProvider : public IAppInfoProvider, public ISDKContext {
public:
    explicit TestAppProvider(std::string nameAddress = "", bool x86 = true, bool debug = false)
        : nameAddress_(std::move(nameAddress)), x86_(x86), debug_(debug) {}
    std::string ChannelIdentifier() const override { return "test"; }
    std::string BundleID() const override { return "com.example.brask"; }
    std::string NameAddress() const override { return nameAddress_; }
    Vyn::Names::Env Env() const override { return Vyn::Names::Env::gold; }
    std::string ClientKey() const override { return "clientkey1"; }
    std::string GameID() const override { return "j57"; }
    std::string UDID() const override { return "udid-1"; }
    std::string GameVersion() const override { return "provider-version"; }
    bool DomesticEdition() const override { return false; }
    bool UserPrivacyAuthorized() const override { return true; }
    bool X86() const override { return x86_; }
    bool ChromeOS() const override { return false; }
    bool Debug() const override { return debug_; }

private:
    std::string nameAddress_;
    bool x86_;
    bool debug_;
};

}  // namespace Qor::Testing
