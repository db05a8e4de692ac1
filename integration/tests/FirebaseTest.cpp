// The app-platform SDK's shared dependency check, its analytics adapter and the crash-report
// adapter, against the SDK stand-in.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Runtime/Utils/GameQuality.h"
#include "host/base/Format.h"
#include "host/storage/Preferences.h"
#include "integration/Script/Analytics/FirebaseAnalytics.h"
#include "integration/Script/Analytics/FirebaseGlobal.h"
#include "integration/Script/SDK/FirebaseCrashlytics.h"
#include "integration/tests/SdkAdapterFixture.h"

namespace Qor::Testing {
namespace {

using Platform::Firebase::ConsentStatus;
using Platform::Firebase::ConsentType;
using Platform::Firebase::DependencyStatus;
using Platform::Firebase::FirebaseStandIn;
using Vyn::Utils::ADPermissionType;

class FirebaseTest : public SdkAdapterFixture {
protected:
    // The default argument is evaluated at each call, so every start without an argument gets a
    // fresh AppContext. Tests of the crash adapter register it before they call this.
    void StartRegistry(std::shared_ptr<ISDKContext> context = std::make_shared<AppContext>()) {
        SDKManager::Init(std::move(context));
    }
    void StartAnalytics() {
        // ASSERT_TRUE returns from the function it stands in, so a failed start ends this helper
        // and the calling test runs on with the failure recorded.
        StartRegistry();
        FirebaseAnalytics::Init(true);
        ASSERT_TRUE(Settle([] { return FirebaseAnalytics::FirebaseApp() != nullptr; }));
    }
};

TEST_F(FirebaseTest, OneCheckServesEveryWaiterInOrder) {
    // Held so that both calls below fall into one pending check. If the check could finish between
    // them, the second call would start another and the count of 1 would not hold.
    FirebaseStandIn::HoldChecks(true);
    std::vector<std::string> heard;
    // The callbacks write to a local by reference, so the test has to wait for all of them before
    // it returns.
    FirebaseGlobal::CheckDependenciesAsync([&](DependencyStatus s) { heard.push_back("a:" + Host::Format("{0}", s)); });
    FirebaseGlobal::CheckDependenciesAsync([&](DependencyStatus s) {
        heard.push_back("b:" + Host::Format("{0}", s));
        // A waiter may ask again from its callback: the lock is free by then and a new check starts.
        FirebaseGlobal::CheckDependenciesAsync([&](DependencyStatus) { heard.push_back("c"); });
    });
    EXPECT_TRUE(FirebaseGlobal::IsCheckDependenciesing());
    EXPECT_EQ(FirebaseStandIn::ChecksStarted(), 1);
    // Set while the check is still held: both waiters then get this status on release, although
    // they asked before it was set.
    FirebaseStandIn::SetDependencyStatus(DependencyStatus::UnavailableMissing);
    FirebaseStandIn::HoldChecks(false);
    // Two waits because b's callback starts a second check while the first is being answered, and
    // "c" is heard after that one.
    Platform::Sdk::SdkThread::WaitUntilIdle();
    Platform::Sdk::SdkThread::WaitUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"a:UnavailableMissing", "b:UnavailableMissing", "c"}));
    // One check shared by a and b, one started from b's callback.
    EXPECT_EQ(FirebaseStandIn::ChecksStarted(), 2);
    EXPECT_FALSE(FirebaseGlobal::IsCheckDependenciesing());
}

TEST_F(FirebaseTest, PermissionTextListsTheFourBits) {
    // The lowest bit comes first in the text. 5 is 1 + 4, so the first and third places are 1; 10
    // is 2 + 8, so the second and fourth are.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0##0##0##0"}, {15, "1##1##1##1"}, {5, "1##0##1##0"}, {10, "0##1##0##1"}};
    for (const auto& [flags, text] : cases)
        EXPECT_EQ(FirebaseAnalytics::FormatPermissionsBIText(static_cast<ADPermissionType>(flags)), text) << flags;
}

TEST_F(FirebaseTest, EventsWaitForTheSdkAndPurchasesRepeat) {
    StartRegistry();
    // Calls before Init are dropped, not queued: the exact list checked at the end holds neither
    // "early" nor this first purchase.
    FirebaseAnalytics::TraceEvent("early");
    FirebaseAnalytics::TracePurchase("buy", "USD", 1.5f, 3);
    EXPECT_TRUE(FirebaseStandIn::Events().empty());

    FirebaseAnalytics::Init(true);
    ASSERT_TRUE(Settle([] { return FirebaseAnalytics::FirebaseApp() != nullptr; }));
    EXPECT_TRUE(logs().Contains("Firebase Engrel SDK is safe to use here..."));
    // The last argument is a repeat count: 3 gives three equal events and 0 gives none. With
    // "level" and "paid" that makes 3 + 0 + 1 + 1 = 5.
    FirebaseAnalytics::TracePurchase("buy", "USD", 1.5f, 3);
    FirebaseAnalytics::TracePurchase("none", "USD", 1.5f, 0);
    FirebaseAnalytics::TraceEvent("level", "n", 4.0);
    FirebaseAnalytics::TraceEvent("paid", TestPurchase());
    const auto events = FirebaseStandIn::Events();
    ASSERT_EQ(events.size(), 5u);
    // Both value and price carry the price of one item, not 4.5 for three. 1.5 is exact as a float
    // and as a double, so the widened value can be compared for equality.
    const std::vector<Platform::Firebase::Parameter> buy = {{"currency", "USD"}, {"value", 1.5}, {"price", 1.5}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(events[i], (FirebaseStandIn::Event{"buy", buy}));
    EXPECT_EQ(events[3], (FirebaseStandIn::Event{"level", {{"n", 4.0}}}));
    EXPECT_EQ(events[4].parameters.size(), 3u);
    // Compared by index, so the order of the parameters is part of what is checked.
    EXPECT_EQ(events[4].parameters[0], (Platform::Firebase::Parameter{"affiliation", "gplay"}));
    EXPECT_EQ(events[4].parameters[1], (Platform::Firebase::Parameter{"currency", "USD"}));

    // A second start keeps the app.
    FirebaseAnalytics::Init(false);
    EXPECT_TRUE(logs().Contains("Firebase has been initialized", Host::LogType::Error));
}

TEST_F(FirebaseTest, AFailedCheckLeavesTheSdkUnusable) {
    StartRegistry();
    // Has to be set before Init, which starts the check that reads it.
    FirebaseStandIn::SetDependencyStatus(DependencyStatus::UnavailableMissing);
    FirebaseAnalytics::Init(true);
    // The log line is what there is to wait for, since the app pointer stays null when the check
    // fails.
    ASSERT_TRUE(Settle([&] { return logs().Contains("Could not resolve all Firebase dependencies: UnavailableMissing"); }));
    FirebaseAnalytics::TraceEvent("e");
    EXPECT_EQ(FirebaseAnalytics::FirebaseApp(), nullptr);
    EXPECT_TRUE(FirebaseStandIn::Events().empty());
}

TEST_F(FirebaseTest, ConsentIsHandedOverOnceAndAgainWhenItChanges) {
    StartRegistry();
    // Consent given before the SDK is ready is kept and handed over once Init has finished. These
    // two flags together are the value 5 used in the steps below.
    FirebaseAnalytics::SetConsent(ADPermissionType::ADStorage | ADPermissionType::ADUserData);
    EXPECT_TRUE(FirebaseStandIn::Consents().empty());
    FirebaseAnalytics::Init(true);
    ASSERT_TRUE(Settle([] { return !FirebaseStandIn::Consents().empty(); }));
    // All four types are handed over each time, the denied ones included.
    const std::map<ConsentType, ConsentStatus> expected = {{ConsentType::AdStorage, ConsentStatus::Granted},
                                                           {ConsentType::AnalyticsStorage, ConsentStatus::Denied},
                                                           {ConsentType::AdUserData, ConsentStatus::Granted},
                                                           {ConsentType::AdPersonalization, ConsentStatus::Denied}};
    EXPECT_EQ(FirebaseStandIn::Consents().front(), expected);
    EXPECT_EQ(Host::Preferences::GetInt(FirebaseAnalytics::AdsPermissionsFlagKey), 1);

    // Given again: the same answer is not handed over twice, another one is at once, also in a
    // later run of the installation.
    struct Given {
        // Each value is compared with the last one given. 5 equals the consent from before the
        // start, so nothing goes out; 15 differs and goes out; 15 again does not; 6 does.
        int flags;
        bool handedOver;
    } steps[] = {{5, false}, {15, true}, {15, false}, {6, true}};
    for (const Given& g : steps) {
        const std::size_t before = FirebaseStandIn::Consents().size();
        FirebaseAnalytics::SetConsent(static_cast<ADPermissionType>(g.flags));
        ASSERT_EQ(FirebaseStandIn::Consents().size(), before + (g.handedOver ? 1 : 0)) << g.flags;
    }
    // 6 is 2 + 4: analytics storage and ad user data are granted, the other two denied.
    const std::map<ConsentType, ConsentStatus> six = {{ConsentType::AdStorage, ConsentStatus::Denied},
                                                      {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
                                                      {ConsentType::AdUserData, ConsentStatus::Granted},
                                                      {ConsentType::AdPersonalization, ConsentStatus::Denied}};
    EXPECT_EQ(FirebaseStandIn::Consents().back(), six);

    RestartHost();
    // Counted before the start, so the comparison below also shows that starting with a stored
    // consent does not hand it over by itself.
    const std::size_t handed = FirebaseStandIn::Consents().size();
    StartAnalytics();
    FirebaseAnalytics::SetConsent(static_cast<ADPermissionType>(6));
    EXPECT_EQ(FirebaseStandIn::Consents().size(), handed);
    // None is an answer of its own, not a missing one: it differs from 6 and goes out with all
    // four types denied.
    FirebaseAnalytics::SetConsent(ADPermissionType::None);
    ASSERT_EQ(FirebaseStandIn::Consents().size(), handed + 1);
    // The loop walks a reference into the last entry, so the list is kept in a local that outlives
    // it.
    const auto consents = FirebaseStandIn::Consents();
    for (const auto& [type, status] : consents.back()) EXPECT_EQ(status, ConsentStatus::Denied);
}

TEST_F(FirebaseTest, InstanceIdCarriesTheConsentAndTimesOutInFrameTime) {
    StartAnalytics();
    FirebaseAnalytics::SetConsent(static_cast<ADPermissionType>(5));
    auto silent = FirebaseAnalytics::GetFirebaseInstanceID();
    // Three frames make 1.5 s and the request still waits; the fourth reaches 2.0 s and ends it.
    // The limit therefore lies above 1.5 s and at no more than 2 s of frame time.
    Step(3, 0.5f);
    EXPECT_FALSE(silent.IsCompleted());
    Step(1, 0.5f);
    ASSERT_TRUE(silent.IsCompleted());
    // With no id the text still carries the consent: an empty id, "##", then the four places for
    // 5.
    EXPECT_EQ(silent.Result(), "##1##0##1##0");
    EXPECT_TRUE(logs().Contains("Failed to get firebase instance ID: ", Host::LogType::Error));

    FirebaseStandIn::SetInstanceId("iid-7");
    auto answered = FirebaseAnalytics::GetFirebaseInstanceID();
    ASSERT_TRUE(Settle([&] { return answered.IsCompleted(); }));
    EXPECT_EQ(answered.Result(), "iid-7##1##0##1##0");

    Host::CancellationSource cancel;
    // Silent again, so that the cancellation is what ends this request.
    FirebaseStandIn::SetInstanceId(std::nullopt);
    auto cancelled = FirebaseAnalytics::GetFirebaseInstanceID(cancel.Token());
    cancel.Cancel();
    // A frame of no time cannot use up the time limit, so completion here comes from the cancel.
    // The result is the same text as after a time-out.
    Step(1, 0.0f);
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_EQ(cancelled.Result(), "##1##0##1##0");
}

TEST_F(FirebaseTest, InstanceIdBeforeTheSdkIsEmpty) {
    auto id = FirebaseAnalytics::GetFirebaseInstanceID();
    // Completed without a single frame. Unlike a time-out, this result has no consent text behind
    // it.
    ASSERT_TRUE(id.IsCompleted());
    EXPECT_EQ(id.Result(), "");
    EXPECT_TRUE(logs().Contains("Failed to get firebase instance id, firebase has not been initialized yet.",
                                Host::LogType::Error));
}

using CrashCalls = std::vector<FirebaseStandIn::CrashCall>;

// The calls expected for one tagging, in order: the user id, then three custom keys. The quality
// is read when this runs, so it must not change between the adapter's call and the comparison.
CrashCalls Tags(const std::string& udid, const std::string& player, const std::string& server) {
    return {{"SetUserId", udid, ""},
            {"SetCustomKey", "quality", Host::Format("{0}", GameQuality::Quality())},
            {"SetCustomKey", "player_id", player},
            {"SetCustomKey", "server_id", server}};
}

TEST_F(FirebaseTest, CrashAdapterWithoutAPlayerSetsNoTags) {
    ASSERT_TRUE(SDKManager::Register<FirebaseCrashlytics>());
    auto* crash = SDKManager::Get<FirebaseCrashlytics>();
    StartRegistry();
    ASSERT_TRUE(Settle([&] { return crash->Initialized(); }));
    // Becoming ready without a player makes no call, so the list below starts with the test's own.
    EXPECT_TRUE(FirebaseStandIn::CrashlyticsCalls().empty());
    crash->Log("line");
    crash->LogException(std::runtime_error("boom"));
    crash->SetCustomKey("k", std::string("v"));
    // An exception arrives as its type name and its message in two separate fields. Comparing the
    // whole list also shows that nothing else was sent.
    EXPECT_EQ(FirebaseStandIn::CrashlyticsCalls(),
              (CrashCalls{{"Log", "line", ""}, {"LogException", "std::runtime_error", "boom"}, {"SetCustomKey", "k", "v"}}));
}

TEST_F(FirebaseTest, CrashAdapterTagsAPlayerAtOnceAndAgainWhenReady) {
    ASSERT_TRUE(SDKManager::Register<FirebaseCrashlytics>());
    auto* crash = SDKManager::Get<FirebaseCrashlytics>();
    // Keeps the adapter from becoming ready, so the four tags below can be seen to go out before
    // that.
    FirebaseStandIn::HoldChecks(true);
    StartRegistry(std::make_shared<PlayerContext>());
    EXPECT_EQ(FirebaseStandIn::CrashlyticsCalls(), Tags("udid-1", "9001", "7"));
    EXPECT_TRUE(logs().Contains("Set crashlytics: udid-1"));
    FirebaseStandIn::HoldChecks(false);
    ASSERT_TRUE(Settle([&] { return crash->Initialized(); }));
    CrashCalls twice = Tags("udid-1", "9001", "7");
    // A vector may not be given its own range to insert, so the second half comes from a copy.
    // Four calls at the start and four when ready make eight.
    const CrashCalls again = twice;
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_EQ(FirebaseStandIn::CrashlyticsCalls(), twice);
}

TEST_F(FirebaseTest, CrashAdapterRefusesBadKeysAndEarlyCalls) {
    ASSERT_TRUE(SDKManager::Register<FirebaseCrashlytics>());
    auto* crash = SDKManager::Get<FirebaseCrashlytics>();
    FirebaseStandIn::HoldChecks(true);
    StartRegistry();
    // Caught by hand because the message is compared too, not just the type.
    try {
        crash->SetCustomKey("", std::string("v"));
        FAIL() << "an empty key was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Custom key can not be empty");
    }
    // Bad arguments throw even though the adapter is not ready, so they are checked before
    // readiness is; valid calls at this stage just log an error.
    EXPECT_THROW(crash->SetCustomKey("k", std::nullopt), std::invalid_argument);
    crash->Log("early");
    crash->SetCustomKey("k", std::string("v"));
    // One for Log and one for the valid key. The two calls that threw add no line.
    EXPECT_EQ(logs().Count("Firebase crashlytics has not been initialized yet", Host::LogType::Error), 2);
    EXPECT_TRUE(FirebaseStandIn::CrashlyticsCalls().empty());
}

TEST_F(FirebaseTest, NothingStartsInTheEditor) {
    // The platform kind has to be set before anything starts.
    Host::Platform::SetKind(Host::PlatformKind::Editor);
    ASSERT_TRUE(SDKManager::Register<FirebaseCrashlytics>());
    StartRegistry();
    FirebaseAnalytics::Init(true);
    // Gives a check that starts on a later frame the chance to show up before the count is read.
    Step(2, 0.0f);
    EXPECT_EQ(FirebaseStandIn::ChecksStarted(), 0);
    EXPECT_EQ(FirebaseAnalytics::GetFirebaseInstanceID().Result(), "");
}

}  // namespace
}  // namespace Qor::Testing
