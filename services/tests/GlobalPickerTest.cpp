// The global Android login picker against the global channel SDK's stand-in: preferred and cached
// platforms on a first login, the bind flow with its option and bind cache, dropped second picks,
// silent logins from the remembered login, e-mail code requests, unsupported and unreadable
// picks, logout per game id, the back key, and a picker login of the LINE stand-in's player
// through the login road.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/storage/Preferences.h"
#include "platform/android/VynChannel.h"
#include "platform/sdk/Line.h"
#include "platform/sdk/SdkThread.h"
#include "services/Runtime/Auth/Login/AndroidGlobalLogin.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using ::Platform::Android::GlobalPick;
using ::Platform::Android::VynChannel;
using Vyn::AndroidGlobalLogin;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;
namespace Protected = Vyn::Utils::ProtectedValues;
using Prefs = Host::Preferences;

class GlobalPickerTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        ::Platform::Line::LineStandIn::Reset();
        VynChannel::InstallGlobalSdk();
        // With the picker held, a login that opens it stays unanswered until the test picks or
        // closes it.
        VynChannel::HoldPicker(true);
        VynChannel::Configure([](auto& s) { s.initCode = 2000; });
        Hub().isInit = true;
        // The same account and password that LogInGuest uses, stored for the global platform, so
        // both stand for one guest.
        auto global = std::make_shared<SDKAuthInitparameter>("udid-1");
        global->Platform = Platform::AndroidGlobal;
        global->Account = "device-1@g1";
        global->Password = kGuestPassword;
        SDKAuthImplement::StoreInitParameter(Platform::AndroidGlobal, global);
        // Registers the adapter; Global() can look it up only after this.
        AndroidGlobalLogin::BootstrapInit();
    }
    void TearDown() override {
        ::Platform::Sdk::SdkThread::WaitUntilIdle();
        ::Platform::Line::LineStandIn::Reset();
        LoginServicesFixture::TearDown();
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
    // Looks the adapter up on each call. The cast throws std::bad_cast if another class serves the
    // platform.
    AndroidGlobalLogin& Global() {
        return dynamic_cast<AndroidGlobalLogin&>(*Vyn::Login::Proxy::P(Platform::AndroidGlobal));
    }
    // Keeps only "code|message"; the data is dropped, since the tests read the ids and tokens from
    // the channels and stores.
    Vyn::SDKLogin::LoginCallBack Channel() {
        return [this](ResultCode code, const std::string& message, const Host::Any&) {
            answers.push_back(Host::ToString(code) + "|" + message);
        };
    }
    // Replaces the whole set of custom parameters, so one call has to name everything a test
    // needs. It must come before the Login that reads them.
    static void Params(std::map<std::string, std::string> params) {
        VynChannel::Configure([&](auto& s) { s.globalCustomParams = std::move(params); });
    }
    // Pumps a while: the work of the Android thread and the queues settles.
    void Settle(int frames = 5) {
        // One round is not enough, because pumping can start new work on the other threads whose
        // answer needs a further pump. Where a server's reply is needed before the picker shows,
        // the tests use PumpUntil instead.
        for (int i = 0; i < frames; ++i) {
            ::Platform::Sdk::SdkThread::WaitUntilIdle();
            Pump();
        }
    }
    // A starts-with test over the recorded calls: rfind with position 0 can match only at the
    // beginning of a line.
    static bool Called(const std::string& prefix) {
        const auto calls = VynChannel::Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    // Later lines overwrite earlier ones, so this is the JSON given to the latest picker, or empty
    // text if none was shown.
    static std::string LastShown() {
        std::string shown;
        for (const std::string& line : VynChannel::Calls())
            if (line.rfind("selectLoginPlatform ", 0) == 0)
                shown = line.substr(std::string("selectLoginPlatform ").size());
        return shown;
    }
    // Signs a guest in through the full login road, which gives the hub the account token a bind
    // starts from. A failing ASSERT leaves this helper only, not the test that called it.
    void LogInGuest() {
        auto guest = std::make_shared<SDKAuthInitparameter>("udid-1");
        guest->Platform = Platform::Anonymous;
        guest->Account = "device-1@g1";
        guest->Password = kGuestPassword;
        SDKAuth::InitAndLoginV3(guest, Record(), false);
        ASSERT_EQ(OnlyCode(), 0);
    }
};

TEST_F(GlobalPickerTest, APreferredPlatformLogsInOnTheFirstLoginAndIsRemembered) {
    // No earlier login is on record, so this preference is followed without asking the player.
    Params({{"prefer_platform", "facebook"}});
    AddChannel(Platform::Facebook, "fb-1", "fb-token");
    Global().Login(Channel(), false, "");
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"OK|"}));
    EXPECT_EQ(VynChannel::PickerShows(), 0);
    EXPECT_EQ(Prefs::GetString(AndroidGlobalLogin::PREFS_LAST_KEY_PLATFORM), "Facebook");
    EXPECT_EQ(Prefs::GetString(AndroidGlobalLogin::PREFS_LAST_KEY_USER), "fb-1");
    EXPECT_EQ(Protected::Get(AndroidGlobalLogin::PREFS_LAST_KEY_TOKEN), "fb-token");
    EXPECT_FALSE(Prefs::HasKey(AndroidGlobalLogin::PREFS_LAST_KEY_TOKEN)) << "the token is in the protected store";
    // The mark is stored as the text "true", and only after a success; the next test checks that a
    // failure leaves it unset.
    EXPECT_EQ(Prefs::GetString(AndroidGlobalLogin::IS_NOT_FIRST_LOGIN), "true");
    EXPECT_EQ(AndroidGlobalLogin::GetLastLoginPlatform(), Platform::Facebook);
    // The global platform is only a front: once a login is remembered, it maps to the channel
    // behind it.
    EXPECT_EQ(SDKAuthImplement::MapLoginPlatform(Platform::AndroidGlobal), Platform::Facebook);

    // With "isNotFirstLogin" the picker shows.
    Global().Logout(Channel());
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"OK|success"}));
    // prefer_platform is still set and the remembered login is gone. The first-login mark survives
    // the logout, and it alone now sends the player to the picker.
    Global().Login(Channel(), false, "");
    Settle();
    EXPECT_EQ(VynChannel::PickerShows(), 1);
    EXPECT_TRUE(answers.empty());
}

TEST_F(GlobalPickerTest, AFailedPreferredLoginToastsAndOpensThePicker) {
    Params({{"prefer_platform", "facebook"}});
    auto facebook = AddChannel(Platform::Facebook, "fb-1", "fb-token");
    facebook->answers["Login"] = {ResultCode::Error, "boom", std::string()};
    Global().Login(Channel(), false, "");
    Settle();
    // The toast is made of a fixed word and the channel's own message, "boom".
    EXPECT_TRUE(Called("toast LoginFailed boom"));
    EXPECT_EQ(VynChannel::PickerShows(), 1);
    EXPECT_TRUE(answers.empty()) << "the callback waits for the next pick";
    EXPECT_FALSE(Prefs::HasKey(AndroidGlobalLogin::IS_NOT_FIRST_LOGIN));
    // The player picks again from the picker that opened.
    facebook->answers["Login"] = {};
    ASSERT_TRUE(VynChannel::Pick("facebook"));
    // Login was called once, so this success reaches the callback that was handed over before the
    // failed attempt.
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"OK|"}));
    // The picker closes on the success, not at the moment of the pick that failed to need it
    // earlier; one dismissal in total.
    EXPECT_EQ(VynChannel::PickerDismissals(), 1);
}

TEST_F(GlobalPickerTest, AnEarlierClientsCachedTypeLogsInDirectly) {
    Params({{"google_client_id", "gcid"}});
    AddChannel(Platform::GooglePlusV3, "g-1", "g-token");
    // The cached type "googleplay" stands for the GooglePlusV3 channel, so the login goes there
    // without a picker.
    Prefs::SetString(AndroidGlobalLogin::TOLM_CACHE_LAST_LOGIN_TYPE, "googleplay");
    Global().Login(Channel(), false, "");
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"OK|"}));
    EXPECT_EQ(VynChannel::PickerShows(), 0);
    // The custom parameter google_client_id has become the AppKey of the Google channel's init
    // parameter.
    EXPECT_EQ(SDKAuthImplement::GetPlatformInitParameter(Platform::GooglePlusV3)->AppKey, "gcid");

    // "Facebook" is no type of the table: the picker.
    Global().Logout(nullptr);
    Prefs::SetString(AndroidGlobalLogin::TOLM_CACHE_LAST_LOGIN_TYPE, "Facebook");
    Global().Login(Channel(), false, "");
    Settle();
    EXPECT_EQ(VynChannel::PickerShows(), 1);
    EXPECT_TRUE(answers.empty());

    // The comparison is exact: "HuaweiHms" is known, the same word in lower case is not, and a
    // missing value gives Unknown too.
    EXPECT_EQ(AndroidGlobalLogin::ParseTolmPlatform("HuaweiHms"), Platform::HuaweiHms);
    EXPECT_EQ(AndroidGlobalLogin::ParseTolmPlatform("huaweihms"), Platform::Unknown);
    EXPECT_EQ(AndroidGlobalLogin::ParseTolmPlatform(std::nullopt), Platform::Unknown);
    // The cached character data is JSON, and the login type is read from the entry in
    // Account_List.
    Prefs::SetString(AndroidGlobalLogin::Q7M4_CACHE_LAST_CHARACTER, R"({"Account_List":[{"logintype":"line"}]})");
    EXPECT_EQ(AndroidGlobalLogin::ParseQ7M4CacheLoginType(), "line");
    // Cut off in the middle, so it does not parse. The result must be empty text, and the log must
    // mention the failure without quoting the content, which may hold a password.
    Prefs::SetString(AndroidGlobalLogin::Q7M4_CACHE_LAST_CHARACTER, R"({"Account_List":[{"password":"secret")");
    EXPECT_EQ(AndroidGlobalLogin::ParseQ7M4CacheLoginType(), "");
    EXPECT_TRUE(logs().Contains("q7m4 cached accounts do not read"));
    EXPECT_FALSE(logs().Contains("secret"));
}

TEST_F(GlobalPickerTest, ABindSendsTheBoundChannelsAndKeepsTheBindUntilSwitched) {
    // A bind adds a channel to an account that is already signed in, so a guest comes first.
    LogInGuest();
    // The server spells the types in different ways; the picker is to get the platform names, so
    // "facebook" arrives there as "Facebook".
    Auth().Answer("/account/find", {200, R"({"accounts":[{"user_type":"facebook"},{"user_type":"GooglePlusV3"}]})"});
    AddChannel(Platform::Twitter, "tw-1", "tw-token");
    // The option text "isBind" is what turns this Login into a bind.
    Global().Login(Channel(), false, "isBind");
    // The bound channels are fetched from the server before the picker shows, so the test waits
    // for the picker itself.
    ASSERT_TRUE(PumpUntil([] { return VynChannel::PickerShows() == 1; }));
    EXPECT_EQ(LastShown(), R"({"bind":true,"bindPlatform":["Facebook","GooglePlusV3"],"gameId":"g1"})");
    // The back key dismisses the picker in a bind.
    Global().OnBackPress();
    EXPECT_EQ(VynChannel::PickerDismissals(), 1);

    // The dismissal by the back key did not end the bind: a pick afterwards is still carried out
    // and answered.
    ASSERT_TRUE(VynChannel::Pick("twitter"));
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"OK|"}));
    EXPECT_EQ(Global().GetLastBindPlatform(), Platform::Twitter);
    EXPECT_FALSE(Prefs::HasKey(AndroidGlobalLogin::PREFS_LAST_KEY_PLATFORM)) << "a bind stays in memory";
    // Moves the bind held in memory to the remembered login; from here on platform, user and token
    // are stored as after an ordinary login.
    SDKAuth::SwitchBindCacheToLogin();
    EXPECT_EQ(Prefs::GetString(AndroidGlobalLogin::PREFS_LAST_KEY_PLATFORM), "Twitter");
    EXPECT_EQ(Prefs::GetString(AndroidGlobalLogin::PREFS_LAST_KEY_USER), "tw-1");
    EXPECT_EQ(Protected::Get(AndroidGlobalLogin::PREFS_LAST_KEY_TOKEN), "tw-token");

    // Out of a bind the back key leaves the picker alone.
    Global().Login(Channel(), false, "");
    Settle();
    Global().OnBackPress();
    // The two dismissals are the back key during the bind and the successful Twitter pick. The
    // last back key adds none.
    EXPECT_EQ(VynChannel::PickerDismissals(), 2) << "out of a bind the back key dismisses nothing";
}

TEST_F(GlobalPickerTest, ASecondPickWhileOneInitialisesIsDropped) {
    auto facebook = AddChannel(Platform::Facebook, "fb-1", "fb-token");
    auto twitter = AddChannel(Platform::Twitter, "tw-1", "tw-token");
    Global().Login(Channel(), false, "");
    Settle();
    ASSERT_EQ(VynChannel::PickerShows(), 1);
    // Nothing is pumped between the two picks, so the second comes while the first channel is
    // still being initialised.
    VynChannel::Pick("facebook");
    VynChannel::Pick("twitter");
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"OK|"}));
    Settle();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(facebook->calls["Login"], 1);
    // The second pick is dropped before it touches its channel: not even Init is called.
    EXPECT_EQ(twitter->calls["Init"], 0);
    // Dropping a pick must not leave the adapter marked as busy.
    EXPECT_FALSE(Global().IsLogining());
}

TEST_F(GlobalPickerTest, TheRememberedLoginRefreshesWithoutARequest) {
    Global().RefreshAccessToken(Channel(), false);
    // Nothing is remembered yet. The message ends with the platform, here Unknown, and three flags
    // that all read True.
    EXPECT_EQ(std::exchange(answers, {}),
              (std::vector<std::string>{
                  "Error|Fail refresh android channel access token,last login auth is empty.Unknown True True True"}));
    // The channel's own ids "x" and "y" differ from the stored ones, so "fb-7" and "fb-token-7"
    // below can only come from the remembered login.
    auto facebook = AddChannel(Platform::Facebook, "x", "y");
    Prefs::SetString(AndroidGlobalLogin::PREFS_LAST_KEY_PLATFORM, "Facebook");
    Prefs::SetString(AndroidGlobalLogin::PREFS_LAST_KEY_USER, "fb-7");
    Protected::Set(AndroidGlobalLogin::PREFS_LAST_KEY_TOKEN, "fb-token-7");
    // Taken before the call and compared afterwards, to show that the refresh sends nothing to the
    // auth server.
    const std::size_t requests = Auth().Requests().size();
    Global().RefreshAccessToken(Channel(), false);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"OK|Succeed refresh android channel access token.platform is Facebook"}));
    EXPECT_EQ(facebook->mUserId, "fb-7");
    EXPECT_EQ(facebook->mToken, "fb-token-7");
    // The remembered ids are copied into the channel, and its own refresh is not called.
    EXPECT_EQ(facebook->calls["RefreshAccessToken"], 0);
    EXPECT_EQ(Auth().Requests().size(), requests);
}

TEST_F(GlobalPickerTest, TheEMailCodeRequestLogsAGuestInFirstAndNotifiesThePicker) {
    Global().Login(Channel(), false, "");
    Settle();
    ASSERT_EQ(VynChannel::PickerShows(), 1);
    // Precondition of this test: with no account token, the code request has to sign a guest in by
    // itself.
    ASSERT_TRUE(Hub().AccountToken().empty());
    VynChannel::Pick(
        GlobalPick{2000, R"({"platform":"Email","action":"GetEmailCode","emailAddress":"p@example.com"})"});
    ASSERT_TRUE(PumpUntil([] { return Called("callGetCodeListener"); }));
    EXPECT_TRUE(Called("callGetCodeListener true 0 GetMailboxCode result msg: ")) << VynChannel::Calls().back();
    // One guest login is made for the request, and the code is then sent once to the address
    // picked.
    EXPECT_EQ(Auth().Requests("/authorize/anonymous").size(), 1u);
    EXPECT_EQ(set_->CodesSentTo("p@example.com"), 1);
    Settle();
    EXPECT_TRUE(answers.empty()) << "the callback waits for the code's check";
    // No "action": nothing happens.
    VynChannel::Pick(GlobalPick{2000, R"({"platform":"email"})"});
    Settle();
    EXPECT_TRUE(answers.empty());
}

// The counterpart of the test above: in a bind, a missing token is not made up for by a guest
// login.
TEST_F(GlobalPickerTest, ACodeRequestWithoutTokenInABindIsRefused) {
    LogInGuest();
    // An account with no bound channels still gets the picker.
    Auth().Answer("/account/find", {200, R"({"accounts":[]})"});
    Global().Login(Channel(), false, "isBind");
    ASSERT_TRUE(PumpUntil([] { return VynChannel::PickerShows() == 1; }));
    // Cleared only after the picker is open, since the guest's login was needed to get there. The
    // refusal therefore belongs to the code request.
    Hub().AuthResultInfo().jwt.clear();
    VynChannel::Pick(GlobalPick{2000, R"({"platform":"email","action":"GetEmailCode","emailAddress":"p@x.io"})"});
    ASSERT_TRUE(PumpUntil([] { return Called("callGetCodeListener"); }));
    EXPECT_TRUE(Called("callGetCodeListener false 10001 GetMailboxCode fail error: JWT Empty"));
}

TEST_F(GlobalPickerTest, UnsupportedAndUnreadablePicksAnswerOnce) {
    // This one Login serves the whole test: a refused pick answers its callback once, and the next
    // pick can use it again.
    Global().Login(Channel(), false, "");
    Settle();
    // "apple" is a platform the table knows but the picker does not offer, so the message names
    // it. "nothing" further down is not known and is reported as Unknown.
    VynChannel::Pick("apple");
    ::Platform::Android::AndroidThread::WaitUntilIdle();
    // A single run of the queue handles the pick, and its answer is queued for the run after that.
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_TRUE(answers.empty()) << "answered at the next pump";
    Settle();
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"Error|Not support platform.Apple"}));
    // Text that is not JSON, a missing platform and an empty one end alike. The last pick names a
    // usable platform and is refused for its code, 2001 where the accepted picks carry 2000.
    const GlobalPick picks[] = {
        {2000, "not json"}, {2000, "{}"}, {2000, R"({"platform":""})"}, {2001, R"({"platform":"facebook"})"}};
    for (const GlobalPick& pick : picks) {
        SCOPED_TRACE(pick.data);
        VynChannel::Pick(pick);
        Settle();
        EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"Error|Platform type invalid."}));
    }
    VynChannel::Pick("nothing");
    Settle();
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"Error|Not support platform.Unknown"}));
    VynChannel::ClosePicker();
    Settle();
    // Closing the picker is reported as an Error with this message, not with the Cancel code.
    EXPECT_EQ(answers, (std::vector<std::string>{"Error|user canceled"}));
}

TEST_F(GlobalPickerTest, LogoutForgetsTheRememberedLoginAndTheCachedTypeOfItsGame) {
    // The game id decides which cached type is dropped: with "Tolmcn" the TOLM entry goes and the
    // Q7M4 entry stays.
    Hub().appInfo.GameId = "Tolmcn";
    Prefs::SetString(AndroidGlobalLogin::PREFS_LAST_KEY_PLATFORM, "Facebook");
    Prefs::SetString(AndroidGlobalLogin::PREFS_LAST_KEY_USER, "u");
    Protected::Set(AndroidGlobalLogin::PREFS_LAST_KEY_TOKEN, "t");
    Prefs::SetString(AndroidGlobalLogin::TOLM_CACHE_LAST_LOGIN_TYPE, "facebook");
    Prefs::SetString(AndroidGlobalLogin::Q7M4_CACHE_LAST_CHARACTER, "{}");
    Prefs::SetString(AndroidGlobalLogin::IS_NOT_FIRST_LOGIN, "true");
    Global().Logout(Channel());
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|success"}));
    EXPECT_FALSE(Prefs::HasKey(AndroidGlobalLogin::PREFS_LAST_KEY_PLATFORM));
    EXPECT_FALSE(Prefs::HasKey(AndroidGlobalLogin::PREFS_LAST_KEY_USER));
    // The token is kept apart from the preferences, so it has to be removed from the protected
    // store separately.
    EXPECT_EQ(Protected::Get(AndroidGlobalLogin::PREFS_LAST_KEY_TOKEN), "");
    EXPECT_FALSE(Prefs::HasKey(AndroidGlobalLogin::TOLM_CACHE_LAST_LOGIN_TYPE));
    EXPECT_TRUE(Prefs::HasKey(AndroidGlobalLogin::Q7M4_CACHE_LAST_CHARACTER));
    // Kept on purpose of the flow: after a logout the next login counts as a later one and shows
    // the picker.
    EXPECT_TRUE(Prefs::HasKey(AndroidGlobalLogin::IS_NOT_FIRST_LOGIN));
}

TEST_F(GlobalPickerTest, APickerLoginOfTheLinePlayerThroughTheRoad) {
    Params({{"line_channel_id", "line-channel"}});
    // The pick is scripted in advance, so the test needs no call to Pick although the picker is
    // held.
    VynChannel::ScriptPicks({GlobalPick{2000, R"({"platform":"line"})"}});
    // Works on a copy, so whatever the login road changes does not reach the stored parameter
    // through this object.
    auto global =
        std::make_shared<SDKAuthInitparameter>(*SDKAuthImplement::GetPlatformInitParameter(Platform::AndroidGlobal));
    SDKAuth::InitAndLoginV3(global, Record(), false);
    const std::string got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("0|", 0), 0u) << got;
    // back() takes the latest request, the authorize made after LINE had answered.
    const auto authorized = Auth().Requests("/authorize").back();
    // The user is the channel's name, a colon and the LINE player's id; the raw ID token goes
    // along as the password.
    EXPECT_EQ(FieldValue(authorized.form, "user"), "line:U-line-1");
    EXPECT_EQ(FieldValue(authorized.form, "password"), "line-id-token");
    // line_channel_id from the custom parameters is what the LINE SDK is set up with.
    EXPECT_EQ(::Platform::Line::LineStandIn::Calls().at(0), "SetupSDK line-channel ");
    EXPECT_EQ(Prefs::GetString(AndroidGlobalLogin::PREFS_LAST_KEY_PLATFORM), "Line");
    EXPECT_EQ(VynChannel::PickerDismissals(), 1);
    // The token was sent to the server as a password, so the log must not show it.
    EXPECT_FALSE(logs().Contains("line-id-token"));
}

}  // namespace
