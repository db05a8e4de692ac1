// The outside-SDK adapters' fixture: a stepped host with the framework's heartbeat on the Android
// platform kind, the Android and SDK stand-ins reset around each test, and an app context the test
// fills (with or without a player).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/Runtime/SDK/SDKManager.h"
#include "common/testing/QorLoopFixture.h"
#include "integration/Script/SDK/IAppInfoProvider.h"
#include "integration/Script/SDK/IPurchaseInfo.h"
#include "integration/Script/SDK/ISDKInfoProvider.h"
#include "platform/android/StandInScope.h"
#include "platform/sdk/SdkScope.h"
#include "platform/sdk/SdkThread.h"

namespace Qor::Testing {

// The game's kind of context: app information, no player.
class AppContext : public ISDKContext, public IAppInfoProvider {
public:
    bool Debug() const override { return true; }
    std::string ChannelIdentifier() const override { return "gplay"; }
    std::string BundleID() const override { return "com.brask.test"; }
    std::string NameAddress() const override { return ""; }
    Vyn::Names::Env Env() const override { return Vyn::Names::Env::dev; }
    std::string ClientKey() const override { return "testclient"; }
    std::string GameID() const override { return "j57"; }
    std::string UDID() const override { return udid; }
    std::string GameVersion() const override { return "1.2.3"; }
    bool DomesticEdition() const override { return false; }
    bool UserPrivacyAuthorized() const override { return true; }
    bool X86() const override { return false; }
    bool ChromeOS() const override { return false; }

    std::string udid = "udid-1";
};

// A context that carries a player too.
class PlayerContext : public AppContext, public ISDKInfoProvider {
public:
    std::int64_t PlayerID() const override { return playerId; }
    float PayTotal() const override { return 0.0f; }
    std::int32_t ServerID() const override { return serverId; }
    std::string PlayerName() const override { return "p"; }
    bool IsInnerCharge() const override { return false; }
    std::shared_ptr<Vyn::PayConfig> PayConfig() const override { return nullptr; }

    std::int64_t playerId = 9001;
    std::int32_t serverId = 7;
};

// One in-app purchase of three items.
class TestPurchase : public IPurchaseInfo {
public:
    bool IsOldUser() const override { return true; }
    std::string Name() const override { return "gems"; }
    float Price() const override { return 0.99f; }
    std::string Currency() const override { return "USD"; }
    std::string ProductType() const override { return "inapp"; }
    std::string ProductId() const override { return "gems.10"; }
    std::int32_t ItemCount() const override { return 3; }
    std::string Provider() const override { return "gplay"; }
    std::string OrderID() const override { return "o-2"; }
};

class SdkAdapterFixture : public QorLoopFixture {
protected:
    void SetUp() override {
        android_.emplace(Host::PlatformKind::Android);
        sdk_.emplace();
        QorLoopFixture::SetUp();
    }
    void TearDown() override {
        QorLoopFixture::TearDown();
        sdk_.reset();
        android_.reset();
    }

    // Frames of no time until `done` holds, letting the SDK worker finish first each time.
    bool Settle(const std::function<bool()>& done) {
        return StepUntil([&] {
            Platform::Sdk::SdkThread::WaitUntilIdle();
            return done();
        });
    }

    std::optional<Platform::Android::StandInScope> android_;
    std::optional<Platform::Sdk::SdkScope> sdk_;
};

}  // namespace Qor::Testing
