// The login road against the loopback services: the entries' call guard and conversions, channel
// init, the road's branches (refresh token, channel login, authorization, character check,
// anti-addiction), the account switch, and the automatic guest login from a fresh install to the
// character's login, and again after a restart.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "host/loop/Time.h"
#include "host/storage/Preferences.h"
#include "platform/keystore/ProtectedStore.h"
#include "services/Runtime/Auth/AntiAddictionManager.h"
#include "services/Runtime/Auth/IAuthCallBack.h"
#include "services/Runtime/Auth/IAuthLoginCallback.h"
#include "services/Runtime/Auth/Login/CodeLogin.h"
#include "services/Runtime/Auth/Login/OtherChannelLogin.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Code = Vyn::SDKAuth::AuthV3CallbackCode;

// Each call builds a new parameter object with the same udid, so a test may change one or pass it
// on without touching the parameter of an earlier call.
std::shared_ptr<SDKAuthInitparameter> ParameterOf(Platform platform) {
    auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
    parameter->Platform = platform;
    return parameter;
}

// The unified login's caller: the first character, and what it was told.
class Caller : public Vyn::IAuthCallBack {
public:
    // The co_return makes this a coroutine. It finishes with an empty string and does not look at
    // the list.
    Host::Task<std::string> FilterCharacter(const std::vector<Vyn::CharacterStruct>&) override {
        co_return std::string();
    }
    void OnSuccess(const std::string& data) override { outcome = "success:" + data; }
    void OnCancel() override { outcome = "cancel"; }
    void OnFail(Code code, const std::string& message) override {
        outcome = Host::Format("fail:{0}:{1}", static_cast<int>(code), message);
    }
    // Empty until one of the three callbacks has run, so tests pump on has_value() and then read
    // the text. A later callback overwrites an earlier one.
    std::optional<std::string> outcome;
};

class LoginRoadTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        // The base comes first, because it starts the loopback services and the client. isInit is
        // then set by hand; while it is false, InitAndLoginV3 answers "None init?" and no road is
        // run.
        LoginServicesFixture::SetUp();
        Hub().isInit = true;
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
    // Lets the call guard accept the next call for the channel at once.
    static void ForgetGuard(Platform platform) {
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        // The key is the entry's name plus the channel's, for example InitAndLoginV3_Facebook. It
        // must match the key the guard writes, or the next call within 300 ms is refused.
        slots->sApiInvokedTimeCache.erase("InitAndLoginV3_" + Host::ToString(platform));
    }
    // One whole login: clears the guard, starts the road, pumps until an answer is in and returns
    // the number before its first bar, so "109|text|null" gives 109. It returns -1 when no answer
    // came.
    int Login(std::shared_ptr<SDKAuthInitparameter> parameter, bool queryCharacter = true) {
        ForgetGuard(parameter->Platform);
        SDKAuth::InitAndLoginV3(parameter, Record(), queryCharacter);
        return OnlyCode();
    }
};

TEST_F(LoginRoadTest, TheCallGuardRefusesASecondCallWithin300MsPerChannel) {
    Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
    auto facebook = AddChannel(Platform::Facebook);
    // The error ends an accepted call at Init, which keeps the two outcomes apart: an accepted
    // call leaves "1|later|" with an empty string as data, a refused one ends in "null" because it
    // carries no data.
    facebook->answers["Init"] = {Vyn::Login::ResultCode::Error, "later", std::string()};
    AddChannel(Platform::Line)->answers["Init"] = {Vyn::Login::ResultCode::Error, "later", std::string()};
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Facebook), Record(), false);
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"1|later|"}));
    // Reads the time stored for the last accepted call, under the cache's lock. at() throws if
    // there is no entry, so a guard that recorded nothing fails the test instead of comparing
    // zeros.
    const auto accepted = [] {
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        return slots->sApiInvokedTimeCache.at("InitAndLoginV3_Facebook");
    };
    const std::int64_t first = accepted();

    // Refused at once, by InitAndLoginV3 and by SwitchAccountV3; the window does not move.
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Facebook), Record(), false);
    SDKAuth::SwitchAccountV3(ParameterOf(Platform::Facebook), Record(), false);
    // Compared without pumping, since the refusal has to reach the callback before the call
    // returns. TakeAnswers would pump and so hide a late answer.
    EXPECT_EQ(answers, (std::vector<std::string>{"1|current api request is in progress|null",
                                                 "1|current api request is in progress|null"}));
    // TakeAnswers hands over whatever has gathered, so the two refusals must go before the next
    // login is read.
    answers.clear();
    EXPECT_EQ(accepted(), first);
    // Still the one Init from the accepted call: neither refused call got as far as the channel.
    EXPECT_EQ(facebook->calls["Init"], 1);
    EXPECT_TRUE(PumpUntil([&] { return logs().Contains("action:sdk_login_call_frequently, code:AUTH_UNKNOWN_ERROR"); }));

    // Another channel is free; 301 ms after the accepted call the channel is free again.
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Line), Record(), false);
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"1|later|"}));
    {
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        // Moves the stored time back instead of sleeping: now minus 301 puts the accepted call
        // just outside the 300 ms window, so the test takes no real wait.
        slots->sApiInvokedTimeCache["InitAndLoginV3_Facebook"] = Host::Time::RealtimeMilliseconds() - 301;
    }
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Facebook), Record(), false);
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"1|later|"}));
    EXPECT_EQ(facebook->calls["Init"], 2);

    Hub().isInit = false;
    // The accepted call just before would otherwise be answered as "in progress", and the missing
    // init would not show.
    ForgetGuard(Platform::Facebook);
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Facebook), Record(), false);
    EXPECT_EQ(answers, (std::vector<std::string>{"1|Fail InitAndLoginV3,None init?|null"}));
}

TEST_F(LoginRoadTest, TheAndroidChannelBecomesThePhoneLoginItsArgumentsName) {
    auto phone = AddChannel(Platform::Phone);
    // Both channels fail at Init with the same code, so Login returns 1 either way. What tells
    // them apart is the phone's Init count and the platform the parameter is stored under.
    phone->answers["Init"] = {Vyn::Login::ResultCode::Error, "stop", std::string()};
    AddChannel(Platform::Android)->answers["Init"] = {Vyn::Login::ResultCode::Error, "stop", std::string()};
    auto android = ParameterOf(Platform::Android);
    android->Args = std::map<std::string, Host::Any>{{"login_type", std::string("Phone")},
                                                     {"phone_number", std::string("13800000000")},
                                                     {"verification_code", std::string("1234")}};
    EXPECT_EQ(Login(android), 1);
    // The converted parameter is stored under Phone, with Phone filled from phone_number and Code
    // from verification_code.
    const auto converted = SDKAuth::GetSDKAuthInitialedParameter(Platform::Phone);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->Phone, "13800000000");
    EXPECT_EQ(converted->Code, "1234");
    // The verification code must not show up in the client's log, which the fixture has switched
    // on.
    EXPECT_FALSE(logs().Contains("1234"));

    (*android->Args)["login_type"] = std::string("phone");
    EXPECT_EQ(Login(android), 1);
    EXPECT_EQ(phone->calls["Init"], 1);
    ASSERT_TRUE(SDKAuth::GetSDKAuthInitialedParameter(Platform::Android));
}

TEST_F(LoginRoadTest, PhoneAndMailInitNeedANumberOrASavedCredential) {
    auto phone = AddChannel(Platform::Phone);
    AddChannel(Platform::Email);
    // InitV3 is called directly, so the call guard plays no part and the phone can be initialized
    // again further down without ForgetGuard.
    SDKAuthImplement::InitV3(ParameterOf(Platform::Phone), Record());
    SDKAuthImplement::InitV3(ParameterOf(Platform::Email), Record());
    EXPECT_EQ(answers, (std::vector<std::string>{"111|Init Platform:Phone.phone is empty and none saved phone|null",
                                                 "112|Init Platform:Email.mail is empty and none saved mail|null"}));
    answers.clear();
    // The refusal comes before the channel is asked, so its Init has not run.
    EXPECT_EQ(phone->calls["Init"], 0);

    // The parameter still has no number; the saved password alone lets Init through. The answer
    // "0||" is the scripted channel's default: OK, no message and an empty string as data.
    Vyn::Utils::ProtectedValues::Set(Vyn::PhoneLoginProxy::kPasswordKey, "saved");
    SDKAuthImplement::InitV3(ParameterOf(Platform::Phone), Record());
    EXPECT_EQ(answers, (std::vector<std::string>{"0||"}));
    EXPECT_EQ(SDKAuthImplement::CurrentPlatform(), Platform::Phone);
    EXPECT_TRUE(SDKAuth::GetSDKAuthInitialedParameter(Platform::Phone)->InitSuccess);
}

TEST_F(LoginRoadTest, CredentialsAnOlderInstallKeptInThePreferencesMoveToTheProtectedStore) {
    const char* keys[] = {Vyn::V3SDKManager::VYN_REFRESH_TOKEN_KEY, Vyn::PhoneLoginProxy::kPasswordKey,
                          Vyn::MailboxLoginProxy::kPasswordKey};
    // Each value contains its own key, so a value moved under the wrong key would be noticed.
    for (const char* key : keys) Host::Preferences::SetString(key, std::string("older-") + key);
    Host::Preferences::Save();
    // These three calls each read one of the credentials and must come before the loop below,
    // which expects every old copy gone from the preferences and its value in the protected store.
    EXPECT_EQ(Hub().RefreshToken(), std::string("older-") + Vyn::V3SDKManager::VYN_REFRESH_TOKEN_KEY);
    EXPECT_TRUE(Vyn::PhoneLoginProxy::CheckPassWordIsSaved());
    EXPECT_TRUE(Vyn::MailboxLoginProxy::IsMailboxPasswordSaved());
    for (const char* key : keys) {
        EXPECT_FALSE(Host::Preferences::HasKey(key)) << key;
        EXPECT_EQ(::Platform::ProtectedStore::Current()->GetString(key), std::string("older-") + key);
    }
}

TEST_F(LoginRoadTest, ChannelsThatPickAChannelMapOntoThePickedOne) {
    Host::Preferences::SetString(Vyn::OtherChannelLogin::kLastPlatformKey, "google");
    EXPECT_EQ(SDKAuthImplement::MapLoginPlatform(Platform::OtherChannel), Platform::GooglePlusV3);
    // A remembered name with no mapping leaves OtherChannel as it is, rather than falling back to
    // some channel.
    Host::Preferences::SetString(Vyn::OtherChannelLogin::kLastPlatformKey, "twitter");
    EXPECT_EQ(SDKAuthImplement::MapLoginPlatform(Platform::OtherChannel), Platform::OtherChannel);
    EXPECT_EQ(SDKAuthImplement::MapLoginPlatform(Platform::AndroidGlobal), Platform::AndroidGlobal);
    EXPECT_EQ(SDKAuthImplement::MapLoginPlatform(Platform::Line), Platform::Line);
}

TEST_F(LoginRoadTest, CharacterChecksReadTheGatewaysList) {
    struct Case {
        HttpReply reply;
        int code;
        const char* message;
    };
    // Code 1 covers a failed request, an unreadable body and a body without "characters". Code 3
    // means the member is there but yields no character, whether it is an empty array or, as with
    // "none", not an array at all.
    const Case cases[] = {
        {{500, "{}"}, 1, "Character list fail! message="},
        {{200, R"({"characters":[{"character_id":"c1"}]})"}, 0, "Has character! message="},
        {{200, R"({"characters":[]})"}, 3, "Character list is empty! message="},
        {{200, R"({"characters":"none"})"}, 3, "Character list is empty! message="},
        {{200, R"({"roles":[]})"}, 1, "Get Character list error! message="},
        {{200, "not json"}, 1, "Get Character list error! message="},
    };
    // No login runs in this test, so the account token is put in place by hand.
    Hub().AuthResultInfo().jwt = "account-token";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Server("gateway2").Answer("/characters", c.reply);
        SDKAuthImplement::CheckTheAccountHasCharacter("a1", Record());
        const std::string got = TakeAnswers().at(0);
        // rfind with position 0 matches only at the start, so this is a prefix check: the 500
        // reply must begin "1|Character list fail! message=", and the text after that is left
        // open.
        EXPECT_EQ(got.rfind(Host::Format("{0}|{1}", c.code, c.message), 0), 0u) << got;
    }
}

TEST_F(LoginRoadTest, AnEmptyAccountAnswersByTheCheckThatFollowsIt) {
    auto facebook = AddChannel(Platform::Facebook, "fb-1", "fb-token");
    ForgetGuard(Platform::Facebook);
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Facebook), Record(), true);
    const std::string empty = TakeAnswers().at(0);
    EXPECT_EQ(empty.rfind("3|Character list is empty! message=", 0), 0u) << empty;
    EXPECT_EQ(facebook->calls["Login"], 1);
    EXPECT_EQ(Hub().LastLoginPalform(), "Facebook");
    const auto form = Auth().Requests("/authorize").at(0).form;
    // The account's name is the channel in lower case, a colon and the user id the channel's login
    // set, here fb-1.
    EXPECT_EQ(FieldValue(form, "user"), "facebook:fb-1");
    EXPECT_FALSE(logs().Contains("\"account_name\":\"facebook:fb-1\"")) << "the account's name is masked";

    // The switch logs in through the channel again despite the good refresh token, and the
    // anti-addiction check passes the adult's empty account.
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("CheckAntiAddiction", "true");
    // SwitchAccountV3 shares the guard entry of InitAndLoginV3, so it has to be cleared here as
    // well.
    ForgetGuard(Platform::Facebook);
    SDKAuth::SwitchAccountV3(ParameterOf(Platform::Facebook), Record(), true);
    EXPECT_EQ(TakeAnswers().at(0).rfind("0|Adult with none login limit.|", 0), 0u);
    EXPECT_EQ(facebook->calls["Login"], 2);
    EXPECT_TRUE(SDKAuth::IsSwitchAccount());
    for (const auto& request : Auth().Requests("/authorize")) EXPECT_FALSE(FieldValue(request.form, "refresh_token"));

    // Without the switch the stored refresh token logs in with no channel login.
    ForgetGuard(Platform::Facebook);
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Facebook), Record(), true);
    EXPECT_EQ(OnlyCode(), 0);
    EXPECT_EQ(facebook->calls["Login"], 2);
    EXPECT_TRUE(FieldValue(Auth().Requests("/authorize").back().form, "refresh_token"));
}

TEST_F(LoginRoadTest, TheAntiAddictionWrapperRunsTheRoadAtMostThreeTimes) {
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("CheckAntiAddiction", "TRUE");
    // The name must be "line:" plus the user id given to the channel below; otherwise the login
    // would not meet the account marked as a minor.
    set_->SetAuthAccount({.user = "line:minor", .isAdult = false});
    AddChannel(Platform::Line, "minor", "t");
    ForgetGuard(Platform::Line);
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Line), Record(), false);
    // A minor outside a holiday gets the not-allowed dialog, which a build without the domestic
    // channel cannot show.
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"1|Android java object null.|null"}));
    // One authorization for each run of the road, yet the caller got a single answer.
    EXPECT_EQ(Auth().Requests("/authorize").size(), 3u);

    SDKAuthImplement::SetMaxAntiAddictionRoads(1);
    ForgetGuard(Platform::Line);
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Line), Record(), false);
    EXPECT_EQ(OnlyCode(), 1);
    // The server's list keeps growing: three requests from before plus one for the single run now
    // allowed.
    EXPECT_EQ(Auth().Requests("/authorize").size(), 4u);
}

TEST_F(LoginRoadTest, ARefusedPhoneCredentialEndsThePhoneRoad) {
    // The account's password equals the token the channel hands out, so the first login is
    // accepted.
    set_->SetAuthAccount({.user = "phone:138", .password = "code-token"});
    auto phone = AddChannel(Platform::Phone, "138", "code-token");
    auto parameter = ParameterOf(Platform::Phone);
    // Without a number or a saved password the phone's Init would be refused with 111.
    parameter->Phone = "138";
    EXPECT_EQ(Login(parameter, false), 0);
    EXPECT_EQ(phone->calls["Login"], 1);

    // The account refuses the phone's credential now: the refresh road ends with 109, without a
    // channel login, and every channel is logged out.
    set_->SetAuthAccount({.user = "phone:138", .password = "code-token", .errorCode = 6014});
    // A default Answer means OK. It replaces the "not signed in" error that ScriptedChannel sets
    // for its token refresh, so the refusal comes from the account and not from the channel.
    phone->answers["RefreshAccessToken"] = {};
    EXPECT_EQ(Login(parameter, false), 109);
    EXPECT_EQ(phone->calls["Login"], 1);
    EXPECT_GE(phone->calls["Logout"], 1);
}

TEST_F(LoginRoadTest, TheInterfaceEntryAnswersTheAccountRecord) {
    struct Listener : SDKAuth::IAuthLoginCallback {
        // got stays empty until a callback runs, and the test pumps on that. The prefix keeps even
        // a success without an account id from looking like no answer.
        void OnSuccess(const Vyn::Model::AccountLoginModel& model) override { got = "ok:" + model.AccountIdStr.value_or(""); }
        void OnFail(Code code, const std::string& message) override {
            got = Host::Format("fail:{0}:{1}", static_cast<int>(code), message);
        }
        std::string got;
    };
    AddChannel(Platform::Line, "l-1", "t");
    auto listener = std::make_shared<Listener>();
    ForgetGuard(Platform::Line);
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Line), listener, false);
    ASSERT_TRUE(PumpUntil([&] { return !listener->got.empty(); }));
    // The interface entry always checks the characters: the new account has none.
    EXPECT_EQ(listener->got.rfind("fail:3:Character list is empty!", 0), 0u) << listener->got;
}

TEST_F(LoginRoadTest, AutoLoginMakesADeviceGuestAndLogsInAgainAfterARestartByTheRefreshToken) {
    auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
    parameter->ClientInfo = std::map<std::string, Host::Any>{{"server_id", std::string("s1")}};
    auto caller = std::make_shared<Caller>();
    std::vector<std::string> entered;
    Hub().RegisterEvent(
        Vyn::V3SDKManager::V3EventType::OnCharacterLogin,
        [&](const Vyn::V3SDKManager::EventArgs& args) {
            // A missing or non-string first argument is recorded as "?", which fails the
            // comparison below instead of crashing the handler.
            const auto* id = args.empty() ? nullptr : Host::As<std::string>(args[0]);
            entered.push_back(id ? *id : "?");
        },
        this);
    SDKAuth::AutoLogin(parameter, Platform::Default, caller);
    // Waits for both the caller's answer and the event, so the test does not depend on which comes
    // first.
    ASSERT_TRUE(PumpUntil([&] { return caller->outcome.has_value() && !entered.empty(); }));
    ASSERT_EQ(caller->outcome->rfind("success:", 0), 0u) << *caller->outcome;
    EXPECT_EQ(entered, (std::vector<std::string>{Hub().CharacterInfo().CharacterId}));
    // The handler writes to a local vector, so it is removed under the same owner it was
    // registered with before the restart.
    Hub().UnregisterEvent(this);
    // The guest's account is the device's udid plus "@" and the game id g1 that StartClient sets.
    const std::string account = Vyn::Foundation::GetUDID() + "@g1";
    const auto guest = Auth().Requests("/authorize/anonymous").at(0);
    EXPECT_EQ(FieldValue(guest.form, "user"), account);
    EXPECT_EQ(FieldValue(guest.form, "password"), kGuestPassword);
    EXPECT_FALSE(logs().Contains(kGuestPassword));
    EXPECT_EQ(Hub().LastLoginPalform(), "Anonymous");
    EXPECT_EQ(Server("gateway2").Requests("/characters/query/or/create").size(), 1u);
    EXPECT_EQ(Server("gateway2").Requests("/authorize/character").size(), 1u);
    EXPECT_EQ(Hub().CharacterInfo().CharacterId.rfind("c", 0), 0u);

    RestartHost();
    UseClock();
    StartClient();
    // StartClient restores arguments, settings and the name service but not this flag, which SetUp
    // sets only once per test.
    Hub().isInit = true;
    auto same = std::make_shared<SDKAuthInitparameter>(*parameter);
    same->Platform = Platform::Anonymous;
    same->Account = account;
    same->Password = kGuestPassword;
    auto again = std::make_shared<Caller>();
    SDKAuth::AutoLogin(same, Platform::Anonymous, again);
    ASSERT_TRUE(PumpUntil([&] { return again->outcome.has_value(); }));
    EXPECT_EQ(again->outcome->rfind("success:", 0), 0u) << *again->outcome;
    // Still the one anonymous request from before the restart: the stored refresh token carried
    // the second login.
    EXPECT_EQ(Auth().Requests("/authorize/anonymous").size(), 1u);
    EXPECT_TRUE(FieldValue(Auth().Requests("/authorize").back().form, "refresh_token"));
}

TEST_F(LoginRoadTest, UnreadableRepliesAndThrowingCallersAreAnsweredOnce) {
    AddChannel(Platform::Line, "l-1", "t");
    // A hostile server's reply nested 100,000 deep is unreadable like any other.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& reply : {std::string("not json"), std::string("[]"), std::string(R"({"account_id":"x"})"),
                                    std::string(R"({"error_code":"9011"})"), deep,
                                    R"({"account_id":"x","jwt":)" + deep + "}"}) {
        // Cut to 40 characters, so that a failure does not print the 200,000 brackets.
        SCOPED_TRACE(reply.substr(0, 40));
        Auth().Answer("/authorize", {200, reply});
        // An error code the server names is passed on, even when it is sent as a string: "9011"
        // gives 9011. The other replies give the general code 1.
        const int expected = reply.find("9011") != std::string::npos ? 9011 : 1;
        EXPECT_EQ(Login(ParameterOf(Platform::Line), false), expected);
        // Login has already taken the answer, so anything left here would be a second one.
        EXPECT_TRUE(answers.empty());
    }
    Auth().ClearScripts();
    int calls = 0;
    ForgetGuard(Platform::Line);
    SDKAuth::InitAndLoginV3(
        ParameterOf(Platform::Line),
        [&](Code, const std::string&, const Host::Any&) {
            // Counted before the throw, or the call would leave no trace.
            ++calls;
            throw std::runtime_error("the game's handler failed");
        },
        false);
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    int pumps = 0;
    // Goes on pumping until the condition has been tried 21 times, which gives a repeated callback
    // time to arrive before the count is checked.
    PumpUntil([&] { return ++pumps > 20; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(logs().Contains("Exception in a login callback.e=the game's handler failed"));
}

TEST_F(LoginRoadTest, WithoutTheGuestPasswordSettingTheAutomaticGuestIsRefused) {
    guestPassword = "";
    // SetUp has already started the client with the normal guest password; the emptied value takes
    // effect only when StartClient writes the settings again.
    StartClient();
    auto caller = std::make_shared<Caller>();
    SDKAuth::AutoLogin(std::make_shared<SDKAuthInitparameter>("udid-1"), Platform::Default, caller);
    ASSERT_TRUE(PumpUntil([&] { return caller->outcome.has_value(); }));
    EXPECT_EQ(*caller->outcome, "fail:1:Anonymous init, password is empty.");
    // The refusal comes before anything is sent, so the auth server has seen no request of any
    // kind.
    EXPECT_TRUE(Auth().Requests().empty());
}

}  // namespace
