// The rewarded ads against the ads SDK's stand-in: the start, the reload back-off, show results.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/Settings/SerializedUtils.h"
#include "integration/Script/SDK/MaxAds.h"
#include "integration/Script/SDK/MaxAdsSettings.h"
#include "integration/tests/SdkAdapterFixture.h"
#include "platform/android/StandIns.h"
#include "platform/sdk/MaxSdk.h"

namespace Qor::Testing {
namespace {

using Platform::MaxSdk::MaxStandIn;
using Event = MaxStandIn::Event;

class MaxAdsTest : public SdkAdapterFixture {
protected:
    void SetUp() override {
        SdkAdapterFixture::SetUp();
        auto settings = std::make_shared<SDK::MaxAdsSettings>();
        settings->sdkKey = "test-sdk-key";
        settings->defaultAdUnitId = "0123456789abcdef";
        // The loader's own copy of the pointer keeps the settings alive after SetUp returns; a
        // path with another ending finds nothing.
        Settings::SerializedUtils::SetSerializedLoader([settings](const std::string& path) -> std::shared_ptr<Host::DataAsset> {
            if (path.ends_with("/MaxAdsSettings.asset")) return settings;
            return nullptr;
        });
        Platform::Android::StandIns::Configure([](auto& s) { s.metaData["maxAdsUnitID"] = std::string("unit-7"); });
    }
    std::size_t Loads() const { return MaxStandIn::Loads().size(); }
};

TEST_F(MaxAdsTest, StartsWithTheKeyAndLoadsForTheManifestUnit) {
    SDK::MaxAds ads;
    EXPECT_EQ(ads.AdUnitID(), "0123456789abcdef");
    // Holding the start back separates the key, handed over at once, from the first load, which
    // waits for the start to finish.
    MaxStandIn::HoldInit(true);
    ads.Initialize();
    EXPECT_EQ(MaxStandIn::SdkKey(), "test-sdk-key");
    EXPECT_EQ(Loads(), 0u);
    MaxStandIn::FinishInit();
    EXPECT_EQ(MaxStandIn::Loads(), (std::vector<std::string>{"unit-7"}));
    ads.SetUserID("9001");
    EXPECT_EQ(MaxStandIn::UserId(), "9001");
}

TEST_F(MaxAdsTest, WithoutTheManifestUnitItRunsWithNone) {
    Platform::Android::StandIns::Configure([](auto& s) { s.metaData.erase("maxAdsUnitID"); });
    SDK::MaxAds ads;
    ads.Initialize();
    // The settings' default id does not step in: one load is still requested, without a unit.
    EXPECT_EQ(MaxStandIn::Loads(), (std::vector<std::string>{""}));
}

TEST_F(MaxAdsTest, OffTheDevicePlatformsItRefusesToStart) {
    Host::Platform::SetKind(Host::PlatformKind::LinuxDesktop);
    SDK::MaxAds ads;
    try {
        ads.Initialize();
        FAIL() << "started on the desktop";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported platform: LinuxDesktop");
    }
    // The refusal comes before the SDK's own start is called.
    EXPECT_EQ(MaxStandIn::InitCount(), 0);
}

TEST_F(MaxAdsTest, FailedLoadsWaitLongerUpToAMinuteAndALoadResetsThePause) {
    SDK::MaxAds ads;
    ads.Initialize();
    // Brackets the reload between two checks: for 2 s the loop makes three half-second steps, so
    // nothing may load by 1.5 s, and exactly one load must have come by 2.5 s.
    auto failThenWait = [&](float seconds) {
        const std::size_t before = Loads();
        MaxStandIn::Raise(Event::LoadFailed);
        for (float t = 0.0f; t < seconds - 0.5f; t += 0.5f) Step(1, 0.5f);
        EXPECT_EQ(Loads(), before) << "reloaded before " << seconds << " s";
        Step(2, 0.5f);
        EXPECT_EQ(Loads(), before + 1) << "no reload after " << seconds << " s";
    };
    // The wait doubles with each failure in a row; the second 64 shows that it does not go on to
    // 128.
    for (float delay : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f}) failThenWait(delay);
    MaxStandIn::Raise(Event::Loaded);
    failThenWait(2.0f);
}

TEST_F(MaxAdsTest, TheRewardReachesTheCallerOnceAndAHideLoadsTheNext) {
    SDK::MaxAds ads;
    ads.Initialize();
    std::vector<int> results;
    ads.ShowRewardedAd([&](int r) { results.push_back(r); });
    // With no ad loaded the caller is answered -1 at once, and no show begins.
    EXPECT_EQ(results, (std::vector<int>{-1}));
    EXPECT_FALSE(ads.Playing());

    MaxStandIn::Raise(Event::Loaded);
    ASSERT_TRUE(ads.IsRewardedAdReady());
    results.clear();
    ads.ShowRewardedAd([&](int r) { results.push_back(r); });
    EXPECT_TRUE(ads.Playing());
    const std::size_t before = Loads();
    MaxStandIn::Raise(Event::RewardReceived);
    MaxStandIn::Raise(Event::Hidden);
    EXPECT_EQ(results, (std::vector<int>{0}));
    EXPECT_FALSE(ads.Playing());
    EXPECT_EQ(Loads(), before + 1);

    // Closed without a reward: no answer, the next ad loads.
    MaxStandIn::Raise(Event::Loaded);
    ads.ShowRewardedAd([&](int r) { results.push_back(r); });
    MaxStandIn::Raise(Event::Hidden);
    EXPECT_EQ(results, (std::vector<int>{0}));
    EXPECT_FALSE(ads.Playing());
    EXPECT_EQ(Loads(), before + 2);
    // A failed display asks for a new ad just as a hide does.
    MaxStandIn::Raise(Event::DisplayFailed);
    EXPECT_EQ(Loads(), before + 3);
}

}  // namespace
}  // namespace Qor::Testing
