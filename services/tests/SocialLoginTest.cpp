// The social channels on Android, against the stand-ins of their SDK and Android classes: Facebook
// (permissions, cancel, composed user id, profile, expiry ticks, init, the bind login's logout and
// a guest account binding its player end to end), Google sign-in, Google Play Games, Twitter and VK.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/StandIns.h"
#include "platform/android/VynLogin.h"
#include "platform/sdk/Facebook.h"
#include "services/Runtime/Auth/Login/FBLoginProxy.h"
#include "services/Runtime/Auth/Login/GooglePlayGamesLogin.h"
#include "services/Runtime/Auth/Login/SDKAuthGoogle.h"
#include "services/Runtime/Auth/Login/TwitterLogin.h"
#include "services/Runtime/Auth/Login/VKLogin.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using ::Platform::Android::VynLogin;
using Platform::Facebook::FacebookStandIn;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;

class SocialLoginTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        FacebookStandIn::Reset();
        // These tests call the adapters without starting the SDK, so its initialised mark is set
        // by hand.
        Vyn::V3SDKManager::Instance()->isInit = true;
    }
    void TearDown() override {
        FacebookStandIn::Reset();
        LoginServicesFixture::TearDown();
    }
    // Records a channel's answers as "Code|message".
    Vyn::SDKLogin::LoginCallBack Channel() {
        // The callback holds the fixture by pointer and is good only while the test runs. The
        // third argument, the payload, is dropped; tests read the adapter's own fields instead.
        return [this](ResultCode code, const std::string& message, const Host::Any&) {
            answers.push_back(Host::ToString(code) + "|" + message);
        };
    }
    // The returned pointer is the very object that was stored, so a test can fill in permissions
    // or ids afterwards and the adapter sees them on its next call. Passing false gives a
    // parameter that exists but does not count as initialised.
    std::shared_ptr<SDKAuthInitparameter> Stored(Platform platform, bool initialised = true) {
        auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
        parameter->Platform = platform;
        parameter->InitSuccess = initialised;
        SDKAuthImplement::StoreInitParameter(platform, parameter);
        return parameter;
    }
    // BootstrapInit has to come first, as it registers the adapter that the proxy lookup then
    // finds. The cast to a reference throws if an adapter of another type holds the channel, so a
    // wrong registration fails the test at once.
    template <typename T>
    T& Adapter(Platform platform) {
        T::BootstrapInit();
        return dynamic_cast<T&>(*Vyn::Login::Proxy::P(platform));
    }
    static bool Called(const std::string& line) {
        const auto calls = VynLogin::Calls();
        // Compares whole lines, arguments included, so "Initialize K" does not match a call with
        // another id.
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
};

TEST_F(SocialLoginTest, FacebookLogsInWithItsPermissionsAndComposesTheUserId) {
    auto& facebook = Adapter<Vyn::FBLoginProxy>(Platform::Facebook);
    struct Case {
        std::optional<std::string> permissions;
        std::vector<std::string> asked;
    };
    // The text is split at semicolons and empty parts are kept, so "a;;b" asks for three
    // permissions with an empty one in the middle. An absent and an empty text both fall back to
    // the two defaults.
    const Case cases[] = {
        {"a;;b", {"a", "", "b"}}, {std::nullopt, {"public_profile", "email"}}, {"", {"public_profile", "email"}}};
    for (const Case& c : cases) {
        Stored(Platform::Facebook)->Permissions = c.permissions;
        facebook.Login(Channel(), false, "");
        EXPECT_EQ(FacebookStandIn::LastPermissions(), c.asked);
    }
    EXPECT_EQ(facebook.mUserId, "42:100000000000001_100000000000002");
    EXPECT_EQ(facebook.mToken, "fb-access-token");
    FacebookStandIn::SetAppIds({"A"});
    // With a single app id nothing is appended and the plain id stands; the suffix appears from
    // the second app on, as "42:A_B" shows.
    EXPECT_EQ(Vyn::FBLoginProxy::getFbCustomUserId("42"), "42");
    FacebookStandIn::SetAppIds({"A", "B"});
    EXPECT_EQ(Vyn::FBLoginProxy::getFbCustomUserId("42"), "42:A_B");
    // Ticks count 100 ns steps from the start of year 1. The Unix epoch lies at
    // 621355968000000000, and one second adds 10000000 to it.
    EXPECT_EQ(Vyn::FBLoginProxy::Ticks(std::chrono::system_clock::time_point(std::chrono::seconds(1))),
              "621355968010000000");
    // A bind login asks for a fresh account: the SDK's player is logged out first.
    const int logouts = FacebookStandIn::LogOutCount();
    facebook.Login(Channel(), false, "isBind");
    EXPECT_EQ(FacebookStandIn::LogOutCount(), logouts + 1);

    // The logins above have already answered, so the list is emptied before the failures are
    // collected.
    answers.clear();
    FacebookStandIn::ScriptLogin(FacebookStandIn::LoginOutcome::Cancelled);
    // Logs out with no callback, which the adapter must accept, so that the scripted failures
    // start without a signed-in player.
    facebook.Logout(nullptr);
    facebook.Login(Channel(), false, "");
    FacebookStandIn::ScriptLogin(FacebookStandIn::LoginOutcome::Failed, "boom");
    facebook.Login(Channel(), false, "");
    // A login the SDK reports as done still counts as failed when it brings no access token.
    FacebookStandIn::ScriptLogin(FacebookStandIn::LoginOutcome::NoToken);
    facebook.Login(Channel(), false, "");
    // The stored parameter is now marked as not initialised. The answer speaks of the parameter
    // and not of a login outcome, so this check comes before the SDK is asked.
    Stored(Platform::Facebook, false);
    facebook.Login(Channel(), false, "");
    EXPECT_EQ(answers, (std::vector<std::string>{"Error|user canceled", "Error|FB normal login, Unknown error=boom",
                                                 "Error|FB normal login, no access token",
                                                 "Error|FB login,Parameter is empty"}));
}

TEST_F(SocialLoginTest, FacebookInitProfileAndRefresh) {
    auto& facebook = Adapter<Vyn::FBLoginProxy>(Platform::Facebook);
    facebook.Init(Channel(), std::nullopt, std::nullopt, false);
    // A repeated init still answers OK, because the caller waits for an answer, but the SDK
    // underneath is initialised just once.
    facebook.Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|", "OK|"}));
    EXPECT_EQ(FacebookStandIn::InitCount(), 1);
    answers.clear();

    // Nobody has logged in yet, so there is no token to refresh and the call answers with an
    // error.
    facebook.RefreshAccessToken(Channel(), false);
    Stored(Platform::Facebook);
    facebook.Login(Channel(), false, "");
    FacebookStandIn::Player solo;
    solo.userId = "7";
    solo.token = "t7";
    solo.firstName = "Solo";
    // The user name is first and last name joined by a colon, and an empty last name leaves the
    // colon standing: "Solo:".
    solo.lastName = "";
    solo.expiration = std::chrono::system_clock::now() + std::chrono::hours(1);
    FacebookStandIn::SetPlayer(solo);
    // The refresh takes over the token the SDK now holds: after the player is exchanged, "t7"
    // arrives without another login.
    facebook.RefreshAccessToken(Channel(), false);
    EXPECT_EQ(facebook.mToken, "t7");
    facebook.GetUserInfoWithThirdChannel(Channel(), {});
    ASSERT_TRUE(facebook.UserInfo);
    EXPECT_EQ(facebook.UserInfo->UserName, "Solo:");
    // The profile carries the plain player id, unlike mUserId, which may carry the app ids as
    // well.
    EXPECT_EQ(facebook.UserInfo->UserId, "7");
    EXPECT_EQ(facebook.UserInfo->AvatarURL, "https://graph.facebook.com/7/picture?access_token=t7");
    // An array is valid JSON but not the map a profile needs. The adapter has to catch this and
    // answer with an error, since an exception would leave the caller without an answer.
    FacebookStandIn::ScriptGraph(nlohmann::json::array({1, 2}));
    facebook.GetUserInfoWithThirdChannel(Channel(), {});
    FacebookStandIn::ScriptGraph(std::nullopt, "graph down");
    facebook.GetUserInfoWithThirdChannel(Channel(), {});
    EXPECT_EQ(answers,
              (std::vector<std::string>{"Error|FB refresh token with Unknown platform,Error=no access token to refresh",
                                        "OK|FB normal login while already login,Error=",
                                        "OK|FB refresh token while already login,Error=", "OK|success",
                                        "Error|Exception get normal fb user info.e=the Graph result is not a map",
                                        "Error|Fail get normal fb user info.Error=graph down"}));
    // The token is part of the picture address too, so a log line with the whole address would
    // fail here.
    EXPECT_FALSE(logs().Contains("t7"));
}

TEST_F(SocialLoginTest, AGuestAccountBindsTheFacebookPlayer) {
    Adapter<Vyn::FBLoginProxy>(Platform::Facebook);
    auto guest = std::make_shared<SDKAuthInitparameter>("udid-1");
    guest->Platform = Platform::Anonymous;
    guest->Account = "guest-3";
    guest->Password = kGuestPassword;
    // The guest signs in first through the full login path, because a bind attaches a channel to
    // the account already signed in. Code 0 is the success this test builds on.
    SDKAuth::InitAndLoginV3(guest, Record(), false);
    ASSERT_EQ(OnlyCode(), 0);
    // Kept to show below that binding leaves the session alone.
    const std::string account = Vyn::V3SDKManager::Instance()->AccountToken();

    auto bind = std::make_shared<SDKAuthInitparameter>("udid-1");
    bind->Platform = Platform::Facebook;
    SDKAuth::BindAccountV3(bind, Record());
    const std::string got = TakeAnswers().at(0);
    // rfind with position 0 tests for a prefix: the code and message are fixed, and what follows
    // them is left open.
    EXPECT_EQ(got.rfind("0|BIND_SUCCESS!|", 0), 0u) << got;
    // The link is stored under the plain player id "42", without the app ids of the composed form,
    // and leads to the guest's account.
    EXPECT_EQ(set_->LinkedAccountOf("facebook:42"), "anonymous:guest-3");
    // The player stays signed in to the guest account: the token is the one from before the bind.
    EXPECT_EQ(Vyn::V3SDKManager::Instance()->AccountToken(), account);
}

TEST_F(SocialLoginTest, GoogleSignsInThroughItsAndroidClass) {
    auto& google = Adapter<Vyn::SDKAuthGoogle>(Platform::GooglePlusV3);
    // This logout still answers, as the first entry of the list, so a caller waiting on it is not
    // left hanging.
    google.Logout(Channel());
    EXPECT_TRUE(VynLogin::Calls().empty()) << "a logout before init asks nobody";
    // The extension text serves as the client id when Init is given none, so the Android class is
    // initialised with "K".
    SDKAuthImplement::SetExtension(std::string("K"));
    google.Init(Channel(), std::nullopt, std::nullopt, false);
    // Results come back through the loop, so each step pumps until the list has grown by one. The
    // count is two here because the logout above has already answered.
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(Called("Initialize K"));
    google.Init(Channel(), std::string("C"), std::nullopt, false);
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 3; }));
    EXPECT_TRUE(Called("Initialize C"));
    // Goes back from "C" to "K"; the user id composed at the login below ends with this latest id.
    google.Init(Channel(), std::string("K"), std::nullopt, false);
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 4; }));

    google.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 5; }));
    // The user id is the Google id, an at sign and the client id of the last init.
    EXPECT_EQ(google.mUserId, "1234@K");
    EXPECT_EQ(google.mToken, "google-id-token");
    ASSERT_TRUE(google.UserInfo);
    EXPECT_EQ(google.UserInfo->ServerAuthCode, "google-server-code");
    EXPECT_EQ(google.UserInfo->UserName, "Test Player");
    EXPECT_TRUE(Called("Login false"));

    // A bind login switches accounts; a second result reaches nobody.
    google.Login(Channel(), false, "isBind");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 6; }));
    // The bind login went through SwitchAccount instead of Login, so the one "Login false" counted
    // here is that of the first login.
    const auto calls = VynLogin::Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SwitchAccount"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Login false"), 1);
    // Sends a second login result by hand. The listener is still there and takes it, but the
    // login's callback was used up by the first result.
    EXPECT_TRUE(VynLogin::Notify(::Platform::Android::kGoogleLoginClass, "onLoginResult",
                                 {std::int32_t{1}, std::string(), std::string(), std::string(), std::string()}));
    // Pumps twice to give a stray answer the chance to show up before the count is checked.
    Pump();
    Pump();
    EXPECT_EQ(answers.size(), 6u);

    VynLogin::Configure([](auto& s) { s.googleLoginResult = 1; });
    google.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 7; }));
    // Entry 4 is the first login's answer, after one logout and three inits. Dropping the three
    // characters of "OK|" leaves the profile text for the comparison at the end.
    const std::string profile = answers.at(4).substr(3);
    // A profile that is no JSON does not spoil the login: it still answers OK, the raw text is
    // kept and passed on, and only the fields read from it, such as the name, are empty.
    VynLogin::Configure([](auto& s) {
        s.googleLoginResult = 0;
        s.googleExtension = "not json";
    });
    google.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 8; }));
    EXPECT_EQ(google.UserInfo->UserName, "");
    EXPECT_EQ(google.UserInfo->JsonString, "not json");
    google.Logout(Channel());
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 9; }));
    EXPECT_EQ(google.mUserId, "");
    // Starts at entry 4 and so covers two logins, the cancel, the login with the unreadable
    // profile and the logout.
    std::vector<std::string> tail(answers.begin() + 4, answers.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"OK|" + profile, "OK|" + profile, "Error|user canceled", "OK|not json",
                                              "OK|success"}));
    EXPECT_EQ(answers.at(0), "OK|None initialed.");
}

TEST_F(SocialLoginTest, PlayGamesAsksForServerAccessThenThePlayer) {
    auto& games = Adapter<Vyn::GooglePlayGamesLogin>(Platform::GooglePlayGames);
    Stored(Platform::GooglePlayGames);
    games.Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    // No options were given, so the Android class receives an empty JSON object.
    EXPECT_TRUE(Called("init {}"));

    // A login has two steps here: server access yields a code, which is wrapped in a JSON object
    // as the token, and then the player is loaded, whose id becomes the user id.
    VynLogin::Configure([](auto& s) {
        s.gamesServerAuthCode = "C";
        s.gamesPlayerJson = R"({"id":"P"})";
    });
    games.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(games.mUserId, "P");
    EXPECT_EQ(games.mToken, R"({"server_auth_code":"C"})");

    // The call itself reports success, but a nonzero error code must still fail the login, as the
    // text "success=True errorCode=2001" shows.
    VynLogin::Configure([](auto& s) { s.gamesAccessCode = 2001; });
    const auto before = VynLogin::Calls().size();
    games.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 3; }));
    // A complete login takes a second call for the player; a failed server access has to stop
    // after the first.
    EXPECT_EQ(VynLogin::Calls().size(), before + 1) << "no player load";
    // Refresh and logout answer within the call, so the list is compared without pumping.
    games.RefreshAccessToken(Channel(), false);
    games.Logout(Channel());
    EXPECT_EQ(answers,
              (std::vector<std::string>{"OK|success", "OK|success", "Error|success=True errorCode=2001 errMsg=success ",
                                        "Error|Not support refresh token.GooglePlayGamesLogin", "OK|"}));
    // This logout answers OK but leaves the user id as it was, unlike the Google sign-in's, which
    // clears it.
    EXPECT_EQ(games.mUserId, "P");
}

TEST_F(SocialLoginTest, TwitterChecksItsInitAndKeepsTheTokenInMemory) {
    auto& twitter = Adapter<Vyn::TwitterLogin>(Platform::Twitter);
    // Init checks the app id, the app key and the redirect in this order and names the first one
    // missing. The test fills in one more before each call, so the first three fail on different
    // fields and the fourth succeeds. With no parameter stored at all, the app id counts as
    // missing.
    twitter.Init(Channel(), std::nullopt, std::nullopt, false);
    auto parameter = Stored(Platform::Twitter);
    parameter->AppId = "tw-id";
    twitter.Init(Channel(), std::nullopt, std::nullopt, false);
    parameter->AppKey = "tw-secret";
    twitter.Init(Channel(), std::nullopt, std::nullopt, false);
    // Three refused inits must not have reached the Android class, which needs all three values.
    EXPECT_TRUE(VynLogin::Calls().empty());
    parameter->RedirectURL = "https://app.example/cb";
    twitter.Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 4; }));
    EXPECT_TRUE(Called("Initialize tw-id https://app.example/cb")) << "the redirect goes before the secret";
    EXPECT_TRUE(twitter.isInit);

    twitter.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 5; }));
    twitter.Logout(Channel());
    twitter.RefreshAccessToken(Channel(), false);
    // The user id is a fixed text, not the player's id. It and the token are still there after the
    // logout above.
    EXPECT_EQ(twitter.mUserId, "AUTH_BY_ACCESS_TOKEN");
    EXPECT_EQ(twitter.mToken, "twitter-token");
    EXPECT_EQ(answers, (std::vector<std::string>{"Error|Twitter Init error:AppId (Client Id) is Null",
                                                 "Error|Twitter Init error:AppKey(Client Secret) is Null",
                                                 "Error|Twitter Init error:RedirectURL is Null", "OK|success",
                                                 "OK|success", "OK|success", "Error|Not support refresh token."}));
    // The app key is passed on to the Android class but must not show up in the log.
    EXPECT_FALSE(logs().Contains("tw-secret"));
}

TEST_F(SocialLoginTest, VkKeepsItsLoginInTheProtectedStore) {
    auto& vk = Adapter<Vyn::VKLogin>(Platform::VK);
    // Before init the logout answers OK without asking the Android class; it is the first of the
    // two answers awaited below.
    vk.Logout(Channel());
    EXPECT_TRUE(VynLogin::Calls().empty());
    vk.Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 2; }));

    VynLogin::Configure([](auto& s) { s.vkLoginCode = 1; });
    vk.Login(Channel(), false, "");
    VynLogin::Configure([](auto& s) { s.vkLoginCode = 2; });
    vk.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(vk.mUserId, "");
    // A login that did not succeed must leave nothing in the store, or a later refresh could
    // answer from it.
    EXPECT_EQ(Vyn::Utils::ProtectedValues::Get(Vyn::VKLogin::PREFS_LAST_UserID), "");

    VynLogin::Configure([](auto& s) { s.vkLoginCode = 0; });
    vk.Login(Channel(), false, "");
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 5; }));
    EXPECT_EQ(Vyn::Utils::ProtectedValues::Get(Vyn::VKLogin::PREFS_LAST_AccessToken), "vk-token");
    // With the copy in memory gone, the refresh can get the user id only from the protected store.
    vk.mUserId.clear();
    vk.RefreshAccessToken(Channel(), false);
    EXPECT_EQ(vk.mUserId, "vk-1");
    // Empties just the stored token and leaves the stored user id: the refresh needs the token too
    // and fails without it.
    Vyn::Utils::ProtectedValues::Set(Vyn::VKLogin::PREFS_LAST_AccessToken, "");
    vk.RefreshAccessToken(Channel(), false);
    vk.Logout(Channel());
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 8; }));
    // Logout also clears the stored user id, so the login does not come back with the next
    // refresh.
    EXPECT_EQ(Vyn::Utils::ProtectedValues::Get(Vyn::VKLogin::PREFS_LAST_UserID), "");
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|success", "OK|success", "Cancel|canceled", "Error|login failed",
                                                 "OK|success", "OK|vk refresh token success, hit cache.",
                                                 "Error|vk refresh token failed.", "OK|success"}));
    EXPECT_FALSE(logs().Contains("vk-token"));

    // A listener call with arguments of the wrong type is an error and keeps nothing.
    answers.clear();
    // Sends one text in place of the arguments the listener expects. The call must end as an error
    // answer to the channel instead of an exception or silence.
    EXPECT_TRUE(VynLogin::Notify(::Platform::Android::kVkLoginClass, "loginCallback", {std::string("0")}));
    EXPECT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers.at(0), "Error|the listener's arguments are of the wrong type");
    EXPECT_EQ(vk.mUserId, "");
}

}  // namespace

namespace {

// With the services client's Google Play check on, a sign-in on a phone whose Google Play services
// have a problem the user can solve answers "Google Service Not Available" at once and shows the
// services' own dialog; any other state signs in.
TEST_F(SocialLoginTest, GoogleSignInWaitsForPlayServicesTheUserCanRepair) {
    // Sign-in is held back only when three things meet: the check is on, the code is not 0 and the
    // user can resolve the problem. The cases leave out one condition at a time, and the third
    // meets them all.
    auto& google = Adapter<Vyn::SDKAuthGoogle>(Platform::GooglePlusV3);
    google.Init(Channel(), std::string("K"), std::nullopt, false);
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    // The available field is the expected outcome, not an input: it says whether the sign-in must
    // go through. In the last case code 9 is a real problem, but no dialog could help, so the
    // sign-in is tried anyway.
    const struct {
        const char* name;
        bool check;
        std::int32_t code;
        bool resolvable;
        bool available;
    } cases[] = {
        {"unchecked", false, 2, true, true},
        {"available", true, 0, true, true},
        {"an update to install", true, 2, true, false},
        {"a problem nobody can solve here", true, 9, false, true},
    };
    using ::Platform::Android::StandIns;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        const auto shownBefore = StandIns::Records().playServicesDialogs.size();
        const auto callsBefore = VynLogin::Calls();
        const auto loginsBefore = std::count(callsBefore.begin(), callsBefore.end(), "Login false");
        // The switch is static and outlives a case, so each case sets it, also to turn it off.
        Vyn::V3SDKManager::SetGooglePlayServiceCheck(c.check);
        StandIns::Configure([&c](auto& s) {
            s.playServicesCode = c.code;
            s.playServicesResolvable = c.resolvable;
        });
        google.Login(Channel(), false, "");
        if (c.available) {
            ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
            EXPECT_EQ(answers.at(0).rfind("OK|", 0), 0u) << answers.at(0);
            const auto calls = VynLogin::Calls();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "Login false"), loginsBefore + 1);
            EXPECT_EQ(StandIns::Records().playServicesDialogs.size(), shownBefore);
        } else {
            // Compared without pumping: the refusal has to be given within the Login call.
            EXPECT_EQ(answers, std::vector<std::string>{"Error|Google Service Not Available"});
            const auto calls = VynLogin::Calls();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "Login false"), loginsBefore);
            const auto shown = StandIns::Records().playServicesDialogs;
            ASSERT_EQ(shown.size(), shownBefore + 1);
            // The first number is the case's own code, handed on so that the dialog fits the
            // problem found.
            EXPECT_EQ(shown.back(), (std::pair<std::int32_t, std::int32_t>{2, 65820}));
            // The cleared callback hears nothing of a later result.
            Pump();
            Pump();
            EXPECT_EQ(answers.size(), 1u);
        }
    }
}

}  // namespace
