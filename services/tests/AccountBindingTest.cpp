// Account binding against the loopback services: the second identity's channel login and how its
// answers map, its authorization, character check and link, what stops a binding, and the
// automatic bindings of the login road.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/storage/Preferences.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;

// Every parameter carries the same device id, udid-1, so the logins of one test count as one
// device. Tests that need a guest login fill in Account and Password themselves.
std::shared_ptr<SDKAuthInitparameter> ParameterOf(Platform platform) {
    auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
    parameter->Platform = platform;
    return parameter;
}

// A scripted channel that also keeps the pers text of each login.
class BindChannel : public Vyn::Testing::ScriptedChannel {
public:
    using ScriptedChannel::ScriptedChannel;
    // Records pers and then moves callBack into the base class, which plays the scripted answer;
    // callBack must not be used after that call.
    void Login(Vyn::SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override {
        logins.push_back(pers);
        ScriptedChannel::Login(std::move(callBack), force, pers);
    }
    // One entry for each Login call, in call order, so a comparison with a one-element list also
    // proves that the login ran exactly once.
    std::vector<std::string> logins;
};

// A binding needs two identities: LogInAccount supplies the first account through Line, and
// AddBindChannel registers the channel whose login supplies the second. Bind then runs the public
// entry and returns its single answer. Tests of steps that end before the link skip LogInAccount.
class AccountBindingTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        // Set by hand after the base set-up, in place of running an SDK start-up.
        Hub().isInit = true;
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
    // The registry and the test share the returned channel, so its answers can still be scripted,
    // and its logins and calls read, after registration.
    std::shared_ptr<BindChannel> AddBindChannel(Platform platform, std::string userId = "user-2",
                                                std::string token = "second-token") {
        auto channel = std::make_shared<BindChannel>(platform, std::move(userId), std::move(token));
        EXPECT_TRUE(Vyn::Login::Proxy::Register(channel));
        return channel;
    }
    // Logs in through a Line channel: the account a binding adds to.
    void LogInAccount() {
        // No binding in these tests uses Line, so the account's own channel is never mistaken for
        // the one being bound.
        AddChannel(Platform::Line, "line-1", "line-token");
        SDKAuth::InitAndLoginV3(ParameterOf(Platform::Line), Record(), false);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_EQ(OnlyCode(), 0);
        ASSERT_FALSE(Hub().AccountToken().empty());
    }
    // Lets the login entries' call guard accept the next calls at once.
    static void ForgetGuards() {
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        // The lock is held until the function returns, so the clear happens entirely under it.
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        slots->sApiInvokedTimeCache.clear();
    }
    // Returns the answer as "code|message|data", for example "102|User id or password empty.|",
    // where the data is empty. With no answer, at(0) throws, so the test ends there instead of
    // reading past the vector.
    std::string Bind(Platform platform, const Host::Any& extension = std::string()) {
        SDKAuth::BindAccountV3(platform, Record(), extension);
        return TakeAnswers().at(0);
    }
};

// Each row scripts the login as cancelled, so the binding ends right at the channel. What remains
// to compare is the pers text the channel received and whether it was logged out first.
TEST_F(AccountBindingTest, TheSecondLoginLogsOutAndSendsPersByItsChannel) {
    ::Platform::Android::VynChannel::InstallInternalSdk();
    struct Case {
        Platform platform;
        bool logsOut;
        const char* pers;
    };
    const Case cases[] = {
        {Platform::AndroidGlobal, false, "isBind"}, {Platform::IOSChannel, false, "isBind"},
        {Platform::OtherChannel, true, "isBind"},   {Platform::GooglePlusV3, true, "google-client"},
        {Platform::Android, true, "google-client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::ToString(c.platform));
        auto channel = AddBindChannel(c.platform);
        // Cancel becomes bind code 5, and the channel's own message is placed after loginMsg=.
        // Here "closed" gives "loginMsg=closed|", with nothing behind the bar because the data is
        // an empty string.
        channel->answers["Login"] = {ResultCode::Cancel, "closed", std::string()};
        auto parameter = ParameterOf(c.platform);
        // This entry takes no extension argument, unlike SDKAuth::BindAccountV3, so the text has
        // to be in place before the call. Only the GooglePlusV3 and Android rows pass it on as
        // pers; the other three send "isBind".
        SDKAuthImplement::SetExtension(std::string("google-client"));
        SDKAuthImplement::BindAccountV3(parameter, Record());
        EXPECT_EQ(TakeAnswers(),
                  (std::vector<std::string>{"5|Fail response bind account while login cancel. loginMsg=closed|"}));
        EXPECT_EQ(channel->logins, (std::vector<std::string>{c.pers}));
        EXPECT_EQ(channel->calls["Logout"], c.logsOut ? 1 : 0);
    }
    // Searched over the calls of all rows together, so the check proves that some row announced a
    // binding to the channel SDK, not which one.
    const auto calls = ::Platform::Android::VynChannel::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setBindAction true"), calls.end());
}

// No account is logged in here: every case ends at the channel's init, its login or the check of
// its credentials, before the account's token would be needed.
TEST_F(AccountBindingTest, ChannelAnswersMapOntoTheBindCodes) {
    struct Case {
        ResultCode code;
        const char* message;
        const char* data;
        const char* answer;
    };
    // The code is Error in every row, so the message and the data alone decide. "user canceled"
    // gives 5, error_code 5006 as a number and "5005" as a string keep their own codes, and "6014"
    // falls back to the general 101. The data comes back unchanged behind the last bar.
    const Case cases[] = {
        {ResultCode::Error, "user canceled", "",
         "5|Fail response bind account while login user canceled. loginMsg=user canceled|"},
        {ResultCode::Error, "no", R"({"error_code":5006})",
         R"(5006|Fail response bind account while login code not matched. loginMsg=no|{"error_code":5006})"},
        {ResultCode::Error, "no", R"({"error_code":"5005"})",
         R"(5005|Fail response bind account while login account not exist. loginMsg=no|{"error_code":"5005"})"},
        {ResultCode::Error, "no", R"({"error_code":"6014"})",
         R"(101|Fail response bind account while login fail. loginMsg=no|{"error_code":"6014"})"},
    };
    auto google = AddBindChannel(Platform::GooglePlusV3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        google->answers["Login"] = {c.code, c.message, std::string(c.data)};
        EXPECT_EQ(Bind(Platform::GooglePlusV3), c.answer);
    }
    // The last row's Login answer is still scripted, but a failing Init ends the binding first, so
    // the answer is 100 and names the platform.
    google->answers["Init"] = {ResultCode::Error, "no services", std::string()};
    EXPECT_EQ(Bind(Platform::GooglePlusV3), "100|GooglePlusV3 init error. code=Error message=no services|");

    // A login that leaves no token behind.
    AddBindChannel(Platform::Twitter, "AUTH_BY_ACCESS_TOKEN", "");
    EXPECT_EQ(Bind(Platform::Twitter), "102|User id or password empty.|");
    // The empty token is caught before anything is sent to the service.
    EXPECT_TRUE(Auth().Requests("/authorize").empty());
    // The log line may arrive after the answer, so the test pumps until it is there.
    EXPECT_TRUE(PumpUntil([&] {
        return logs().Contains(
            "Error responds bind account while user id or password empty.20 length=0 platform=Twitter");
    }));
}

TEST_F(AccountBindingTest, BindAuthorizeChecksItsFieldsAndSendsTheGuestAsItIs) {
    std::vector<std::string> got;
    // Drops the third argument, so got holds only the success flag and the message.
    const auto keep = [&](bool success, const std::string& message, const Host::Any&) {
        got.push_back(Host::Format("{0}|{1}", success ? "true" : "false", message));
    };
    // Two blanks, the empty string and a single space, each tried in four argument positions give
    // 2 x 4 = 8 refusals.
    for (const char* blank : {"", " "}) {
        SDKAuthImplement::BindAuthorize("g1:1.0", blank, "p", "u", Platform::Facebook, keep);
        SDKAuthImplement::BindAuthorize("g1:1.0", "u", blank, "u", Platform::Facebook, keep);
        SDKAuthImplement::BindAuthorize("g1:1.0", "u", "p", blank, Platform::Facebook, keep);
        // The trailing argument may be left out, as the guest call further down does, but once
        // given it must not be blank.
        SDKAuthImplement::BindAuthorize("g1:1.0", "u", "p", "u", Platform::Facebook, keep, std::string(blank));
    }
    // Compared without a pump: the refusals are delivered inside the call.
    EXPECT_EQ(got, std::vector<std::string>(8, "false|param error"));
    EXPECT_TRUE(Auth().Requests().empty());

    // Without the clear, the eight refusals would already satisfy the wait below.
    got.clear();
    SDKAuthImplement::BindAuthorize("g1:1.0", "guest-9", "pw", "udid-9", Platform::Anonymous, keep);
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"true|success"});
    // A guest has its own path, and its name travels without a platform prefix: "guest-9", where a
    // Facebook user is sent as "facebook:123:A_B".
    const auto request = Auth().Requests("/authorize/anonymous").at(0);
    EXPECT_EQ(FieldValue(request.form, "user"), "guest-9");
    EXPECT_EQ(FieldValue(request.form, "client_key"), "client-key");
    EXPECT_EQ(request.Query("client_id"), "g1:1.0");
    EXPECT_EQ(Hub().AccountToken(), "") << "nothing of the second identity is kept";
}

TEST_F(AccountBindingTest, ASecondIdentityIsLinkedWithTheAccountsTokenAndChecksItsOwnCharacters) {
    LogInAccount();
    // Copied before the binding, because the second identity gets a token of its own on the way
    // and must not replace these two values.
    const std::string accountToken = Hub().AccountToken();
    const std::string accountId = Hub().AccountId();
    Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
    AddBindChannel(Platform::Facebook, "123:A_B", "fb-token");
    EXPECT_EQ(Bind(Platform::Facebook), R"(0|BIND_SUCCESS!|{"success":"true"})");
    EXPECT_EQ(Auth().Requests("/authorize").back().form.size(), 7u);
    EXPECT_EQ(FieldValue(Auth().Requests("/authorize").back().form, "user"), "facebook:123:A_B");
    // The character check has to run as the second identity: its bearer token has the service's
    // "at-" form but differs from the account's. With the account's token, the check would look at
    // the wrong characters.
    const auto characters = Server("gateway2").Requests("/characters").back();
    EXPECT_NE(characters.Header("Authorization"), "Bearer " + accountToken);
    EXPECT_EQ(characters.Header("Authorization").value_or("").rfind("Bearer at-", 0), 0u);
    // The link runs as the first account, with its token in the header and the second identity in
    // the form. The user is shortened for this request: "facebook:123:A_B" is authorized, but
    // "facebook:123" is linked.
    const auto link = Auth().Requests("/account_link").at(0);
    EXPECT_EQ(link.Header("Authorization"), "Bearer " + accountToken);
    EXPECT_EQ(FieldValue(link.form, "user"), "facebook:123");
    EXPECT_EQ(FieldValue(link.form, "password"), "fb-token");
    EXPECT_EQ(FieldValue(link.form, "for_user"), "me");
    EXPECT_EQ(set_->LinkedAccountOf("facebook:123"), "line:line-1");
    EXPECT_EQ(Hub().AccountToken(), accountToken);
    EXPECT_EQ(Hub().AccountId(), accountId);
    // The current platform does move to the bound channel, although the token and the id stay
    // those of the first account.
    EXPECT_EQ(SDKAuthImplement::CurrentPlatform(), Platform::Facebook);
    EXPECT_TRUE(PumpUntil([&] { return logs().Contains("action:vyn_bind_auth, code:RespondsBindAccountAuthorize"); }));
    // Checked after the wait above, so lines written late in the binding are searched as well.
    EXPECT_FALSE(logs().Contains("fb-token"));
    EXPECT_FALSE(logs().Contains("bindUser=123:A_B"));

    // The same identity again: the service knows it.
    EXPECT_EQ(Bind(Platform::Facebook).rfind("5000|Responds bind account without success result.result=|", 0), 0u);

    // An identity with characters of its own is not linked.
    set_->SetAuthAccount({.user = "googleplusv3:g-1@K",
                          .characters = {{.characterId = "c9", .serverId = "1", .nickname = "", .level = "1"}}});
    // The user id has to match the account prepared above once "googleplusv3:" is put before it;
    // otherwise character c9 would not be found and the link would go ahead.
    AddBindChannel(Platform::GooglePlusV3, "g-1@K", "id-token");
    // Earlier bindings in this test already left link requests, so only an unchanged count proves
    // that none was added.
    const std::size_t links = Auth().Requests("/account_link").size();
    EXPECT_EQ(Bind(Platform::GooglePlusV3).rfind("107|Has characters.|", 0), 0u);
    EXPECT_EQ(Auth().Requests("/account_link").size(), links);
}

TEST_F(AccountBindingTest, RepliesThatStopTheBinding) {
    LogInAccount();
    AddBindChannel(Platform::GooglePlusV3, "g-2@K", "id-token");
    struct Case {
        const char* path;
        HttpReply reply;
        // Only the beginning of the answer, because some messages continue with text that the row
        // does not fix.
        const char* answer;
    };
    // The rows follow the order of the binding: authorize (103, 105), characters (106), link (108,
    // or the service's own 5000). The 200 replies to /authorize add one field at a time:
    // account_id alone lacks the jwt, adding jwt leaves account_id_str missing, and adding that
    // leaves the user id.
    const Case cases[] = {
        {"/authorize", {500, "{}"}, "103|Fail bind authorize.message="},
        {"/authorize", {200, R"({"account_name":"x"})"}, "103|Fail bind authorize.message=auth error|"},
        {"/authorize", {200, R"({"account_id":"9"})"}, "105|JWT token is empty|"},
        {"/authorize", {200, R"({"account_id":"9","jwt":"j"})"}, "105|Bind account id empty|"},
        {"/authorize", {200, R"({"account_id":"9","jwt":"j","account_id_str":"9"})"}, "105|Bind user id empty|"},
        {"/characters", {200, R"({"error_code":"3"})"}, "106|Error code. errorCode=3|"},
        {"/characters", {200, "[]"}, "106|Error code. errorCode=|"},
        {"/characters", {500, "{}"}, "106|Response fail. message="},
        {"/account_link", {200, "{}"}, "108|Responds bind account without success result.result=|{}"},
        {"/account_link",
         {200, R"({"error_code":"5000"})"},
         "5000|Responds bind account without success result.result=|"},
        {"/account_link", {500, "{}"}, "108|Response account request fail.message="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        // The character list is served by gateway2 and the other two paths by the auth server, so
        // the reply must be scripted on the matching one.
        auto& server = std::string(c.path) == "/characters" ? Server("gateway2") : Auth();
        server.Answer(c.path, c.reply);
        const std::string got = Bind(Platform::GooglePlusV3);
        EXPECT_EQ(got.rfind(c.answer, 0), 0u) << got;
        // Keeps a scripted reply inside its row; a leftover /authorize failure would stop the
        // later rows before they reach their own path.
        server.ClearScripts();
    }
}

TEST_F(AccountBindingTest, AutoBindingLinksASocialAccountWithoutCharactersToTheDevicesGuest) {
    AddChannel(Platform::Facebook, "fb-7:A_B", "fb-token");
    // Turned off, the road's own answer stands (the road's tests); on without the guest's
    // credentials, the failed guest login ends it.
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("AutoBinding", "True");
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Facebook), Record(), true);
    EXPECT_EQ(TakeAnswers().at(0).rfind("1|Anonymous init", 0), 0u);
    EXPECT_TRUE(Auth().Requests("/account_link").empty());

    // The automatic guest login takes its credentials from the stored AndroidGlobal parameter,
    // which is why guest-1 turns up as the link's owner below.
    auto global = ParameterOf(Platform::AndroidGlobal);
    global->Account = "guest-1";
    global->Password = kGuestPassword;
    SDKAuthImplement::StoreInitParameter(Platform::AndroidGlobal, global);
    // The same entry was called just before, and its guard could refuse the second call.
    ForgetGuards();
    // Another social channel (the refresh token the first login kept is not its own).
    AddChannel(Platform::GooglePlusV3, "g-7@K", "id-token");
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::GooglePlusV3), Record(), true);
    const std::string got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("0|BIND_SUCCESS!|", 0), 0u) << got;
    EXPECT_EQ(set_->LinkedAccountOf("googleplusv3:g-7@K"), "anonymous:guest-1");
    // The session that remains belongs to the guest, although the player came in through
    // GooglePlusV3.
    EXPECT_EQ(Hub().LastLoginPalform(), "Anonymous");
}

TEST_F(AccountBindingTest, GooglePlayGamesIsBoundOncePerInstallationAfterTheFirstGuestLogin) {
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("AutoBindingWithGooglePlayGames", "true");
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("google_play_games_client_id", "gpg-client");
    auto games = AddBindChannel(Platform::GooglePlayGames);
    // The attempt fails at its first step, which is enough to count it, and the guest login still
    // has to answer 0.
    games->answers["Init"] = {ResultCode::Error, "not signed in", std::string()};
    auto guest = ParameterOf(Platform::Anonymous);
    guest->Account = "guest-2";
    guest->Password = kGuestPassword;
    SDKAuth::InitAndLoginV3(guest, Record(), true);
    EXPECT_EQ(OnlyCode(), 0);
    // The attempt may start only after the login has answered, so it is waited for.
    EXPECT_TRUE(PumpUntil([&] { return games->calls["Init"] == 1; }));
    EXPECT_EQ(Host::Preferences::GetString("isVynFirstInstall"), "true");
    const auto stored = SDKAuthImplement::GetPlatformInitParameter(Platform::GooglePlayGames);
    // Both the parameter and its Args are checked, because the next line dereferences them.
    ASSERT_TRUE(stored && stored->Args);
    EXPECT_EQ(*Host::As<std::string>(stored->Args->at("id")), "gpg-client");

    ForgetGuards();
    SDKAuth::InitAndLoginV3(guest, Record(), true);
    EXPECT_EQ(OnlyCode(), 0);
    // Gives a second attempt the chance to show up before the count is compared. It stays at 1
    // even though the first attempt failed: there is no retry.
    Pump();
    EXPECT_EQ(games->calls["Init"], 1);
}

}  // namespace
