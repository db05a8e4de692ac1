/*
 * Checks how a device's UDID is built, stored and read back, and how the ids it is made from are
 * fetched. Foundation::Init asks the host for an advertising id, and the host's reply, the Android
 * loader's answer or three seconds of silence settles its callback with true or false. The UDID is
 * the Android id followed by "@" and the advertising id, or by "$" and a generated GUID, and a
 * stored one is kept. Answers pass from the Android thread to the main-thread queue, so the
 * helpers wait for the first and then pump the second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/device/AdvertisingIdentifier.h"
#include "host/device/SystemInfoOverride.h"
#include "host/loop/SystemTimer.h"
#include "host/storage/Preferences.h"
#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Native/ZuOpenUDID.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace {

// 32 lower-case hexadecimal digits, the GUID's text form.
bool IsGuidText(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

using Host::AdvertisingIdentifier;
using Host::Preferences;
using Platform::Android::AndroidThread;
using Platform::Android::Bridge;
using Platform::Android::StandIns;
using Platform::Android::StandInScope;
using Platform::Android::StandInSettings;
using Vyn::Foundation;
using Vyn::VynThreadMgr;
using Vyn::ZuOpenUDID;

// No test configures this id, so it has to match the one the Android side reports by default.
constexpr const char* kAndroidId = "a1b2c3d4e5f60718";
// The prefix "tst" set in PrepareHost followed by "_udid_new"; the two have to change together.
constexpr const char* kUdidKey = "tst_udid_new";
constexpr const char* kPush = "com.vyn.sdk.push.firebase.FirebasePush";
constexpr const char* kLoader = "com.vyn.sdk.google.ads.AdvertisingId";

// The identity on a host whose one-second timers tick by hand and whose Android side answers the
// advertising-id loader with an empty id unless a test says otherwise.
class ZuOpenUDIDTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        PrepareHost();
    }
    // Kept apart from SetUp so that Restart can give a fresh host the same setup. It does not
    // touch answers, so a test that restarts clears them itself.
    void PrepareHost() {
        VynThreadMgr::Init();
        // With ticks made by hand, a three-second wait takes no real time and ends at an exact
        // step.
        Host::SystemTimer::SetTickedByHand(true);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        Vyn::Utils::VynSettingsValues settings;
        settings.identityKeyPrefix = "tst";
        Vyn::Utils::VynSettings::Use(settings);
    }
    // Plays a second start of the application: the preferences are expected to outlive it, which
    // is how a test shows that a stored UDID is kept.
    void Restart() {
        RestartHost();
        PrepareHost();
    }
    // The Android thread's answers, then the main-thread queue.
    static void Settle() {
        // The order matters: the Android thread's answers are queued for the main thread, so
        // pumping first would leave them waiting for the next call.
        AndroidThread::WaitUntilIdle();
        VynThreadMgr::FixedUpdate();
    }
    // Whole seconds of the timer service.
    static void Tick(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // Settles after every second and not once at the end, so what one second sets off has
            // run before the next begins.
            Host::SystemTimer::TickByHand();
            Settle();
        }
    }
    // What the callback of Init answered, in order.
    std::function<void(bool)> Recorder() {
        // Each call adds an entry, so comparing the whole vector checks how often the callback ran
        // as well as its answer.
        return [this](bool known) { answers.push_back(known); };
    }
    // The value as the preference file on disk holds it.
    static std::string OnDisk(const char* key) {
        // Opens a second store on the same path, so the value comes from the file and not from the
        // live store's memory. The default text tells a missing key from a stored empty string.
        Host::PreferenceStore file(Host::PreferenceStore::Current()->Path());
        return file.GetString(key, "<absent>");
    }

    // A member of the fixture, so it is in force before SetUp runs and until after TearDown.
    StandInScope android;
    std::vector<bool> answers;
};

TEST_F(ZuOpenUDIDTest, AnAdvertisingIdWithinTheWaitMakesTheUdidOfTheAndroidIdAndIt) {
    AdvertisingIdentifier::SetSupported(true);
    Foundation::Init(true, Recorder());
    Tick(1);
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(AdvertisingIdentifier::Deliver({.advertisingId = "ad-123"}), 2) << "the facade's request and the check";
    Tick(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(logs().Contains("Advertising identifier received response after 3s"));
    EXPECT_EQ(ZuOpenUDID::GetADID(), "ad-123");
    EXPECT_EQ(ZuOpenUDID::GetGAID(), "ad-123");

    EXPECT_EQ(Foundation::GetUDID(), std::string(kAndroidId) + "@ad-123");
    EXPECT_EQ(OnDisk(kUdidKey), std::string(kAndroidId) + "@ad-123");
    EXPECT_EQ(OnDisk(ZuOpenUDID::KEY_ANDROID_ID), kAndroidId);
}

TEST_F(ZuOpenUDIDTest, WithoutAnAdvertisingIdTheGuidFormStaysForGood) {
    Foundation::Init(true, Recorder());  // no host facility; the Android loader answers ""
    // No tick is needed: without the host facility there is nothing to time out, and the loader's
    // empty answer settles the callback with false.
    Settle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(logs().Contains("Device not support advertising identifier."));
    const std::string udid = Foundation::GetUDID();
    const std::string guid = ZuOpenUDID::GetGUID();
    EXPECT_TRUE(IsGuidText(guid)) << guid;
    EXPECT_EQ(udid, std::string(kAndroidId) + "$" + guid);

    Restart();
    AdvertisingIdentifier::SetSupported(true);
    // This reply comes within Init itself, so the answer is checked with no tick or settling in
    // between. The new id is stored as the advertising id, but the UDID made with the GUID stays.
    AdvertisingIdentifier::SetImmediateReply(AdvertisingIdentifier::Reply{.advertisingId = "ad-late"});
    answers.clear();
    Foundation::Init(true, Recorder());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(ZuOpenUDID::GetADID(), "ad-late");
    EXPECT_EQ(Foundation::GetUDID(), udid);
}

TEST_F(ZuOpenUDIDTest, AHostThatStaysSilentIsAnsweredFalseAtThreeSecondsAndOnlyOnce) {
    AdvertisingIdentifier::SetSupported(true);
    Foundation::Init(true, Recorder());
    Tick(2);
    EXPECT_TRUE(answers.empty());
    Tick(1);
    Settle();  // the timer's step queues its answer once more
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(logs().Contains(
        "current device requestAdvertisingIdentifierAsync unknown error occur, directly callback false"));
    // The late answer is still kept, but the start-up that waited goes on only once.
    AdvertisingIdentifier::Deliver({.advertisingId = "ad-slow"});
    // Three more seconds are as long as the first wait, so a timer still running would show a
    // second answer here.
    Tick(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(ZuOpenUDID::GetADID(), "ad-slow");
}

TEST_F(ZuOpenUDIDTest, AHostErrorOrBlankIdAsksTheAndroidLoader) {
    struct Case {
        const char* name;
        AdvertisingIdentifier::Reply reply;
        std::optional<std::string> android;
        std::vector<bool> answers;
        std::string adid;
    };
    // An error outweighs an id that comes with it: "ad-host" with the error "limited" is passed
    // over and the loader's "ad-android" is stored. A single space counts as no id at all.
    const std::vector<Case> cases = {
        {"an error with an id", {.advertisingId = "ad-host", .error = "limited"}, "ad-android", {true}, "ad-android"},
        {"a blank id", {.advertisingId = " "}, "ad-android", {true}, "ad-android"},
        {"the loader knows none either", {.advertisingId = "", .error = "no"}, "", {false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id stored by the previous case would otherwise still be there and could hide a case
        // that stores nothing.
        Preferences::DeleteKey(ZuOpenUDID::KEY_ADID);
        answers.clear();
        StandIns::Configure([&](StandInSettings& s) { s.advertisingId = c.android; });
        AdvertisingIdentifier::SetSupported(true);
        // The count runs on across the cases, so each one compares against the value from before
        // its own Init.
        const int loads = Bridge::CallCount(kLoader, "loadAdvertisingId");
        Foundation::Init(true, Recorder());
        AdvertisingIdentifier::Deliver(c.reply);
        Settle();
        EXPECT_EQ(Bridge::CallCount(kLoader, "loadAdvertisingId"), loads + 1);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(ZuOpenUDID::GetADID(), c.adid);
    }
}

TEST_F(ZuOpenUDIDTest, StoredValuesAreReadBackCleanedOrAsAbsent) {
    // No Android id: the UDID begins with its separator.
    StandIns::Configure([](StandInSettings& s) { s.androidId.reset(); });
    // With no Android id the part before the separator is empty, so the result is "@ad-1".
    Preferences::SetString(ZuOpenUDID::KEY_ADID, "ad-1");
    EXPECT_EQ(Foundation::GetUDID(), "@ad-1");
    // Both keys have to go: a stored UDID would be returned as it is, and a stored advertising id
    // would give the "@" form again instead of asking for the GUID.
    Preferences::DeleteKey(kUdidKey);
    Preferences::DeleteKey(ZuOpenUDID::KEY_ADID);
    // A number where the GUID's text belongs reads as absent, and a new GUID is made.
    Preferences::SetInt(ZuOpenUDID::KEY_GUID, 5);
    const std::string udid = Foundation::GetUDID();
    // One separator and 32 digits make 33 characters.
    EXPECT_TRUE(udid.size() == 33 && udid[0] == '$' && IsGuidText(udid.substr(1))) << udid;

    // Line breaks are removed on reading, and the cleaned text is written back, as the file shows.
    Preferences::SetString(kUdidKey, "ab\r\ncd\n");
    EXPECT_EQ(Foundation::GetUDID(), "abcd");
    EXPECT_EQ(OnDisk(kUdidKey), "abcd");
}

TEST_F(ZuOpenUDIDTest, TheDeviceIdentifierIsStoredAndAllZerosIsNone) {
    {
        Host::SystemInfoValues zeros;
        zeros.deviceUniqueIdentifier = ZuOpenUDID::kAllZeroIdentifier;
        Host::SystemInfoOverride host(zeros);
        EXPECT_EQ(ZuOpenUDID::GetDeviceUniqueIdentifier(), "");
        // An empty string and not "<absent>": the key was written even though there is no
        // identifier.
        EXPECT_EQ(OnDisk(ZuOpenUDID::KEY_DUID), "");
    }
    Host::SystemInfoValues real;
    real.deviceUniqueIdentifier = "0f1e2d";
    Host::SystemInfoOverride host(real);
    // The empty value stored above does not count as an identifier, so the real one is taken and
    // stored now.
    EXPECT_EQ(ZuOpenUDID::GetDeviceUniqueIdentifier(), "0f1e2d");
    real.deviceUniqueIdentifier = "changed";
    // This override covers the one before it. The stored identifier still wins over the changed
    // one, while AndroidID reads the current value.
    Host::SystemInfoOverride later(real);
    EXPECT_EQ(ZuOpenUDID::GetDeviceUniqueIdentifier(), "0f1e2d");
    EXPECT_EQ(Foundation::AndroidID(), "changed");
}

TEST_F(ZuOpenUDIDTest, AnUnfinishedIdentityThrowsOnlyWhenAskedTo) {
    AdvertisingIdentifier::SetSupported(true);
    Foundation::Init(true, Recorder());  // the host has not answered: "Doing"
    EXPECT_NO_THROW(Foundation::GetUDID());
    // The call above may have stored a UDID, and a stored one would be returned without an
    // exception, so it is removed first.
    Preferences::DeleteKey(kUdidKey);
    Foundation::SetUdidExceptionEnable(true);
    try {
        Foundation::GetUDID();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "getUdid Exception: udid init not finish, please try again later");
    }
    AdvertisingIdentifier::Deliver({.advertisingId = "ad-2"});
    // The exception switch is still on; once the host has answered, the identity counts as
    // finished and the read succeeds.
    EXPECT_EQ(Foundation::GetUDID(), std::string(kAndroidId) + "@ad-2");
}

TEST_F(ZuOpenUDIDTest, TheFacadeAdvertisingIdAnswersOneWaitingResponse) {
    AdvertisingIdentifier::SetSupported(true);
    std::vector<std::string> first;
    std::vector<std::string> second;
    // A request with no callback is refused and leaves nothing waiting, since the next one is
    // accepted.
    EXPECT_FALSE(Foundation::RequestGoogleAdvertisingIDAsync(nullptr));
    EXPECT_TRUE(Foundation::RequestGoogleAdvertisingIDAsync([&](const std::string& id) { first.push_back(id); }));
    // One request is already waiting, so this one is refused and its callback is dropped: the
    // delivery below reaches only the first.
    EXPECT_FALSE(Foundation::RequestGoogleAdvertisingIDAsync([&](const std::string& id) { second.push_back(id); }));
    EXPECT_EQ(Foundation::GoogleAdvertisingID(), "");
    AdvertisingIdentifier::Deliver({.advertisingId = "g-1"});
    EXPECT_EQ(first, std::vector<std::string>{"g-1"});
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(Foundation::GoogleAdvertisingID(), "g-1");

    std::vector<std::vector<std::string>> open;
    // The callback runs before the call returns, with no settling, and gets one list holding an
    // empty id. The list read afterwards holds the Android id.
    EXPECT_TRUE(Foundation::RequestOpenUUIDs([&](const std::vector<std::string>& ids) { open.push_back(ids); }));
    EXPECT_EQ(open, (std::vector<std::vector<std::string>>{{""}}));
    EXPECT_EQ(Foundation::OpenUUIDs(), std::vector<std::string>{kAndroidId});
}

TEST_F(ZuOpenUDIDTest, ThePushInstanceIdIsCachedFromTheAndroidThread) {
    // The Android side keeps the listener; the test answers it from another thread.
    Platform::Android::ProxyRef listener;
    // The scripted method keeps the listener without answering, so the request stays open until
    // the test invokes it. Each new request replaces the kept listener.
    Bridge::Script(kPush, "requestInstanceId", [&](const Platform::Android::Invocation& call) {
        listener = std::get<Platform::Android::ProxyRef>(call.args[1]);
        return Platform::Android::Value(true);
    });
    // The read returns what is cached, nothing so far, and itself starts a request, which is why
    // the explicit one below is refused.
    EXPECT_EQ(Foundation::FireBaseInstanceID(), "");
    ASSERT_NE(listener, nullptr);
    std::vector<std::string> answered;
    EXPECT_FALSE(Foundation::RequestFireBaseInstanceIDAsync([&](const std::string& id) { answered.push_back(id); }))
        << "the request started by the read still waits";
    // The arguments are the code, the error message and the id, as the log line shows. The id can
    // be read right after the join, with no pump in between.
    std::thread([&] { listener->Invoke("onSdkFinish", {std::int32_t{0}, std::string(), std::string("fb-9")}); }).join();
    EXPECT_EQ(Foundation::FireBaseInstanceID(), "fb-9");
    EXPECT_TRUE(logs().Contains("Finish request firebase instance id.data=fb-9 requestSucceed=True code=0 errMsg="));

    // A cached id does not prevent a new request once the earlier one has finished. Its blank
    // answer reaches the callback as an empty string and replaces "fb-9".
    EXPECT_TRUE(Foundation::RequestFireBaseInstanceIDAsync([&](const std::string& id) { answered.push_back(id); }));
    std::thread([&] { listener->Invoke("onSdkFinish", {std::int32_t{0}, std::string(), std::string(" ")}); }).join();
    EXPECT_EQ(answered, std::vector<std::string>{""});
    EXPECT_EQ(Foundation::FireBaseInstanceID(), "");
}

TEST_F(ZuOpenUDIDTest, WithoutAPushInstanceOrWhenItThrowsTheResponseGetsAnEmptyId) {
    std::vector<std::string> answered;
    const auto record = [&](const std::string& id) { answered.push_back(id); };
    Bridge::Throw(kPush, "requestInstanceId", "java.lang.NoClassDefFoundError", "gms");
    // The call returns false, yet the callback still runs, once and with an empty id, so a caller
    // must not treat false as a sign that no answer will come.
    EXPECT_FALSE(Foundation::RequestFireBaseInstanceIDAsync(record));
    EXPECT_TRUE(logs().Contains("Not installed google service framework?"));
    EXPECT_EQ(answered, std::vector<std::string>{""});

    // A host whose push class has no instance answers at once with code 2007.
    Restart();
    StandIns::Configure([](StandInSettings& s) { s.firebaseInstanceId.reset(); });
    answered.clear();
    // Unlike the throwing case, the request counts as started and returns true, although its
    // answer is just as empty and has arrived by the time the call returns.
    EXPECT_TRUE(Foundation::RequestFireBaseInstanceIDAsync(record));
    EXPECT_EQ(answered, std::vector<std::string>{""});
    EXPECT_TRUE(logs().Contains("Fail new firebase push android instance."));
    EXPECT_TRUE(logs().Contains("code=2007 errMsg=Android instance null."));
}

}  // namespace
