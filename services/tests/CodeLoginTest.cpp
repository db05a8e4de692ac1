// Verification codes, account lookup and account state against the loopback auth service, the
// e-mail address pattern, the e-mail and phone code logins' adapters, and both code logins end to
// end through the login road, with a start on the kept credentials after a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/Runtime/Auth/AccountInfo.h"
#include "services/Runtime/Auth/Login/CodeLogin.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;
using Code = SDKAuth::AuthV3CallbackCode;
namespace Protected = Vyn::Utils::ProtectedValues;

// The code checks answer with exactly this text, while the code requests put it behind a prefix of
// their own.
constexpr const char* kNoToken = "error : Authorization V3SDKManager.Instance.AccountToken is null!";
// The code the loopback service accepts once a code was sent to the number or address.
constexpr const char* kCode = "135790";

// Sets just the device id and the platform; the caller adds the account, address, phone or code
// that its login needs.
std::shared_ptr<SDKAuthInitparameter> ParameterOf(Platform platform) {
    auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
    parameter->Platform = platform;
    return parameter;
}

// Two kinds of answers are gathered here: facade operations go through Ask, which returns one
// result, and channel adapters go through Channel, which appends to the shared list of answers.
// Tests have to empty that list between steps.
class CodeLoginTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        // Set by hand because no initialisation runs in these tests; the last test has to set it
        // again after its restart.
        Hub().isInit = true;
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
    // Logs in the device's guest: the account whose token the code requests carry.
    void LogInGuest() {
        // A failed ASSERT ends this helper but not the calling test, which would then go on
        // without an account token.
        auto guest = ParameterOf(Platform::Anonymous);
        guest->Account = "device-1@g1";
        guest->Password = kGuestPassword;
        SDKAuth::InitAndLoginV3(guest, Record(), false);
        ASSERT_EQ(OnlyCode(), 0);
        ASSERT_FALSE(Hub().AccountToken().empty());
    }
    // Empties the cache of call times under its lock, so that a second InitAndLoginV3 in the same
    // test finds no trace of the first.
    static void ForgetGuards() {
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        slots->sApiInvokedTimeCache.clear();
    }
    // Records a channel's answers as "Code|message|data" (data: its text, "null" for none).
    Vyn::SDKLogin::LoginCallBack Channel() {
        return [this](ResultCode code, const std::string& message, const Host::Any& data) {
            // The text after the last bar tells three cases apart: nothing for an empty string,
            // "null" for no data and "?" for data of another type. So "OK||" carried an empty
            // string and "OK||null" carried no data.
            const auto* text = Host::As<std::string>(data);
            answers.push_back(Host::ToString(code) + "|" + message + "|" +
                              (text ? *text : std::string(data.has_value() ? "?" : "null")));
        };
    }
    template <typename T>
    T& Adapter(Platform platform) {
        // The adapter is registered before it is looked up by platform. The cast is to a
        // reference, so an adapter of another class throws instead of giving a null.
        T::BootstrapInit();
        return dynamic_cast<T&>(*Vyn::Login::Proxy::P(platform));
    }
    // Returns the very object that was stored. Tests change its fields afterwards, and the adapter
    // sees the changes without another store.
    std::shared_ptr<SDKAuthInitparameter> Stored(Platform platform, bool initialised = true) {
        auto parameter = ParameterOf(platform);
        parameter->InitSuccess = initialised;
        SDKAuthImplement::StoreInitParameter(platform, parameter);
        return parameter;
    }
    // The answer (code, message, data) of one facade operation.
    struct Got {
        // Starts as the unknown error, so an operation that never answers cannot look like a
        // success.
        Code code = Code::AUTH_UNKNOWN_ERROR;
        std::string message;
        Host::Any data;
    };
    // Runs one operation and waits for its callback, so it serves both operations that refuse at
    // once and those that first send a request. A second answer during the wait fails the test.
    template <typename Operation>
    Got Ask(Operation operation) {
        std::optional<Got> got;
        operation([&](Code code, const std::string& message, Host::Any data) {
            EXPECT_FALSE(got.has_value()) << "answered twice";
            got = Got{code, message, std::move(data)};
        });
        // If no answer comes, the test is marked as failed and goes on with the default result, so
        // callers need no check of their own.
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Got{});
    }
};

TEST_F(CodeLoginTest, CodeRequestsAnswerByTheReply) {
    // Kept as functions so that the same request can be repeated against different replies of the
    // service.
    const auto phone = [](auto answer) { SDKAuth::RequestPhoneCode("13800000000", answer); };
    const auto mail = [](auto answer) { SDKAuth::GetMailboxCode("player@example.com", answer); };
    // Without an account token nothing is sent: an empty reply.
    Got got = Ask(phone);
    EXPECT_EQ(got.code, Code::AUTH_UNKNOWN_ERROR);
    // The missing token ends in the same branch as an unreadable reply, which puts its prefix
    // before the request's message. The empty request list shows that the refusal happens before
    // anything is sent.
    EXPECT_EQ(got.message, std::string("response dict invalid. message=") + kNoToken);
    EXPECT_EQ(Auth().Requests("/sms/verification/code").size(), 0u);

    LogInGuest();
    got = Ask(phone);
    EXPECT_EQ(got.code, Code::AUTH_SUCCESS);
    // On success the data is the service's reply itself, as text.
    EXPECT_EQ(Vyn::LoginAnswer::Text(got.data), R"({"success":true})");
    EXPECT_EQ(Ask(mail).code, Code::AUTH_SUCCESS);
    EXPECT_EQ(set_->CodesSentTo("13800000000"), 1);
    EXPECT_EQ(set_->CodesSentTo("player@example.com"), 1);
    // The first request recorded on the e-mail path, sent by the single mail request above.
    const auto sent = Auth().Requests("/email/verification/code").at(0);
    EXPECT_EQ(FieldValue(sent.form, "email"), "player@example.com");
    EXPECT_TRUE(FieldValue(sent.form, "game_name").has_value());
    EXPECT_TRUE(FieldValue(sent.form, "language").has_value());

    struct Case {
        const char* reply;
        Code phoneCode;
        const char* phoneMessage;  // none: the request's message
    };
    // The reply's body decides, not its HTTP status, which is 200 in all rows. "True" as text
    // counts as success, and 5020 is recognised both as a number and as text. A nested object as a
    // value makes the whole reply invalid, just like an array or an empty body. A null
    // phoneMessage leaves the message unchecked.
    const Case cases[] = {
        {R"({"success":"True"})", Code::AUTH_SUCCESS, nullptr},
        {R"({"error_code":5020})", Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT, "get phone code exceed limit"},
        {R"({"error_code":"5020"})", Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT, "get phone code exceed limit"},
        {R"({"error_code":5006})", Code::AUTH_UNKNOWN_ERROR, nullptr},
        {R"({"success":false})", Code::AUTH_UNKNOWN_ERROR, nullptr},
        {R"({"success":{"nested":1}})", Code::AUTH_UNKNOWN_ERROR, "response dict invalid. message="},
        {"[1,2]", Code::AUTH_UNKNOWN_ERROR, "response dict invalid. message="},
        {"", Code::AUTH_UNKNOWN_ERROR, "response dict invalid. message="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Auth().Answer("/sms/verification/code", {200, c.reply});
        Auth().Answer("/email/verification/code", {200, c.reply});
        got = Ask(phone);
        EXPECT_EQ(got.code, c.phoneCode);
        if (c.phoneMessage) {
            // Searching backwards from position 0 is a test for a prefix; what follows it is left
            // open.
            EXPECT_EQ(got.message.rfind(c.phoneMessage, 0), 0u) << got.message;
        }
        const Got mailed = Ask(mail);
        EXPECT_EQ(mailed.code, c.phoneCode);
        // Both kinds of request share the code column, but the limit message has its own wording
        // for mail, so it is compared here instead of in the table.
        if (c.phoneCode == Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT) {
            EXPECT_EQ(mailed.message, "get mailbox code exceed limit");
        }
    }
    // The e-mail key logs show the address masked, never whole.
    EXPECT_FALSE(logs().Contains("player@example.com"));
}

TEST_F(CodeLoginTest, CodeChecksAnswerSuccessForEveryRequestThatWentThrough) {
    Got got = Ask([](auto answer) { SDKAuthImplement::VerifyMailboxCode("player@example.com", kCode, answer); });
    EXPECT_EQ(got.code, Code::AUTH_UNKNOWN_ERROR);
    // Here the message comes without the prefix that the code requests add, and the data is empty.
    EXPECT_EQ(got.message, kNoToken);
    EXPECT_FALSE(got.data.has_value());
    LogInGuest();
    // No code was sent to the address: the service refuses with 5005, and the request went through.
    got = Ask([](auto answer) { SDKAuthImplement::VerifyMailboxCode("player@example.com", kCode, answer); });
    // The success code says nothing about the code that was entered. A caller has to read the
    // data, where 5005 stands for an address without a sent code and 5006, below, for a wrong one.
    EXPECT_EQ(got.code, Code::AUTH_SUCCESS);
    EXPECT_NE(Vyn::LoginAnswer::Text(got.data).find("5005"), std::string::npos);
    // A code has to be on its way first; without it the check of "000000" would not get as far as
    // being compared.
    Ask([](auto answer) { SDKAuth::RequestPhoneCode("13800000000", answer); });
    got = Ask([](auto answer) { SDKAuthImplement::VerifyPhoneCode("13800000000", "000000", answer); });
    EXPECT_EQ(got.code, Code::AUTH_SUCCESS);
    EXPECT_NE(Vyn::LoginAnswer::Text(got.data).find("5006"), std::string::npos);
    got = Ask([](auto answer) { SDKAuthImplement::VerifyPhoneCode("13800000000", kCode, answer); });
    // The right code is recognised by the password field in the reply, the kind of value that the
    // code logins read and keep.
    EXPECT_NE(Vyn::LoginAnswer::Text(got.data).find("phone_password"), std::string::npos);
    // The last recorded check is the one with the right code; the one with "000000" came before
    // it.
    const auto check = Auth().Requests("/sms/verify/verification/code").back();
    EXPECT_EQ(FieldValue(check.form, "phone_number"), "13800000000");
    EXPECT_EQ(FieldValue(check.form, "verification_code"), kCode);
}

TEST_F(CodeLoginTest, TheAccountLookupReadsTheBoundIdentities) {
    // Two readings of the same address: AccountFind gives the list of identities, FindAccount a
    // record around it. They differ in how strictly they take a reply, as the "{}" case below
    // shows.
    const auto find = [](auto answer) { SDKAuth::AccountFind(answer); };
    const auto full = [](auto answer) { SDKAuth::FindAccount(answer); };
    Got got = Ask(find);
    // Before a login there is no account id, so the lookup is refused without a request.
    EXPECT_EQ(got.code, Code::AUTH_MISSING_PARAMTERS);
    EXPECT_EQ(got.message, "Missing account id!");
    EXPECT_EQ(Auth().Requests("/account/find").size(), 0u);

    LogInGuest();
    got = Ask(find);
    ASSERT_EQ(got.code, Code::AUTH_SUCCESS) << got.message;
    EXPECT_EQ(got.message, "Success!");
    // The pointer is null if the data holds another type, so it is checked before each use.
    const auto* own = Host::As<std::vector<Vyn::ChannelAccount>>(got.data);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->size(), 1u);
    EXPECT_EQ(own->at(0).UserType, Platform::Anonymous);
    EXPECT_EQ(Auth().Requests("/account/find").at(0).Query("account_id"), Hub().AccountId());

    // An error_code of "0" counts as success. Types are matched in any letter case, so "LiNe"
    // becomes Line. An unknown type keeps its entry and its original text, which means the list
    // has three entries and not two. A missing creation time reads as "".
    Auth().Answer("/account/find", {200, R"({"error_code":"0","accounts":[{"user_type":"FACEBOOK","user_name":"fb-1"},)"
                                         R"({"user_type":"nothing"},{"user_type":"LiNe","last_login":"7"}]})"});
    got = Ask(find);
    ASSERT_EQ(got.code, Code::AUTH_SUCCESS) << got.message;
    const auto* accounts = Host::As<std::vector<Vyn::ChannelAccount>>(got.data);
    ASSERT_TRUE(accounts);
    ASSERT_EQ(accounts->size(), 3u);
    EXPECT_EQ(accounts->at(0).UserType, Platform::Facebook);
    EXPECT_EQ(accounts->at(0).UserName, "fb-1");
    EXPECT_EQ(accounts->at(1).UserType, Platform::Unknown);
    EXPECT_EQ(accounts->at(1).UserTypeString, "nothing");
    EXPECT_EQ(accounts->at(2).UserType, Platform::Line);
    EXPECT_EQ(accounts->at(2).LastLogin, "7");
    EXPECT_EQ(accounts->at(2).CreateTime, "");

    // Any accounts in the reply are not looked at once the error code differs from zero: both
    // lookups fail here.
    Auth().Answer("/account/find", {200, R"({"error_code":"5001","accounts":[]})"});
    got = Ask(find);
    EXPECT_EQ(got.code, Code::AUTH_UNKNOWN_ERROR);
    EXPECT_EQ(got.message.rfind("Response error code.errorCode=5001 message=", 0), 0u) << got.message;
    got = Ask(full);
    EXPECT_EQ(got.code, Code::AUTH_UNKNOWN_ERROR);

    // A reply without an account list separates the two: AccountFind reports an exception, while
    // FindAccount succeeds with a list that is present but empty.
    Auth().Answer("/account/find", {200, "{}"});
    got = Ask(find);
    EXPECT_EQ(got.code, Code::AUTH_UNKNOWN_ERROR);
    EXPECT_EQ(got.message.rfind("Exception find account! e=", 0), 0u) << got.message;
    got = Ask(full);
    EXPECT_EQ(got.code, Code::AUTH_SUCCESS);
    const auto* empty = Host::As<Vyn::AccountInfo>(got.data);
    ASSERT_TRUE(empty && empty->Accounts);
    EXPECT_TRUE(empty->Accounts->empty());

    // Region and phone number sit inside ext_info in the reply but directly in the record.
    Auth().Answer("/account/find",
                  {200, R"({"accounts":[{"user_type":"phone"}],"ext_info":{"region":"EU","phone_num":"138"}})"});
    got = Ask(full);
    const auto* info = Host::As<Vyn::AccountInfo>(got.data);
    ASSERT_TRUE(info && info->Accounts);
    EXPECT_EQ(info->Accounts->at(0).UserType, Platform::Phone);
    EXPECT_EQ(info->Region, "EU");
    EXPECT_EQ(info->PhoneNumber, "138");
}

TEST_F(CodeLoginTest, RevocationKeepsTheLocalRefreshTokenAndTheBanTableReadsTheRecord) {
    // Without a login the revocation answers as if the reply had no data.
    EXPECT_EQ(Ask([](auto answer) { SDKAuth::RevokeAccountRefreshToken(answer); }).message,
              "RevokeAccountRefreshToken response data is null");
    LogInGuest();
    const std::string kept = Hub().RefreshToken();
    ASSERT_FALSE(kept.empty());
    Got got = Ask([](auto answer) { SDKAuth::RevokeAccountRefreshToken(answer); });
    EXPECT_EQ(got.code, Code::AUTH_SUCCESS);
    // Revoking works on the service's side; the local refresh token stays until something else
    // clears it.
    EXPECT_EQ(Hub().RefreshToken(), kept);
    EXPECT_EQ(Auth().Requests("/account/refresh/token/all/revoke").size(), 1u);
    Auth().Answer("/account/refresh/token/all/revoke", {200, R"({"error_code":"77"})"});
    EXPECT_EQ(Ask([](auto answer) { SDKAuth::RevokeAccountRefreshToken(answer); }).message, "errorCode:77");

    using Ban = SDKAuth::AccountBannedType;
    struct Case {
        const char* record;
        Ban type;
        std::int64_t time;
    };
    // The type decides first. "1" is permanent, and its time is 0 if forbid_until is 0 and -1
    // otherwise, so 99 becomes -1. "0" is a timed ban and passes 99 through. Another type, or
    // none, means no ban, and the time is 0 whatever forbid_until says.
    const Case cases[] = {
        {R"({"forbid_type":"1","forbid_until":0})", Ban::AccountBannedTypePermanent, 0},
        {R"({"forbid_type":"1","forbid_until":99})", Ban::AccountBannedTypePermanent, -1},
        {R"({"forbid_type":"0","forbid_until":99})", Ban::AccountBannedTypeTime, 99},
        {R"({"forbid_type":"2","forbid_until":99})", Ban::AccountBannedTypeNone, 0},
        {R"({"forbid_until":99})", Ban::AccountBannedTypeNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Each call replaces the record of the row before, so the rows do not affect one another.
        SDKAuth::SetAuthAccountInfo(c.record);
        EXPECT_EQ(SDKAuth::GetCurrentAccountBannedType(), c.type);
        EXPECT_EQ(SDKAuth::GetCurrentAccountBannedTime(), c.time);
    }
    // After clearing, the answers are the same as for a record without a ban.
    SDKAuth::ClearAuthResultInfo();
    EXPECT_EQ(SDKAuth::GetCurrentAccountBannedType(), Ban::AccountBannedTypeNone);
    EXPECT_EQ(SDKAuth::GetCurrentAccountBannedTime(), 0);
}

TEST_F(CodeLoginTest, TheAddressPatternTakesUnicodeWordsAndOneTrailingLineFeed) {
    using Vyn::MailboxLoginProxy;
    EXPECT_TRUE(MailboxLoginProxy::IsMailAddressValid("a.b+c@d.e.f"));
    EXPECT_TRUE(MailboxLoginProxy::IsMailAddressValid("a.b+c@d.e.f\n"));
    EXPECT_TRUE(MailboxLoginProxy::IsMailAddressValid("jürgen_ü@bücher.de"));
    EXPECT_FALSE(MailboxLoginProxy::IsMailAddressValid("a.b+c@d.e.f "));
    EXPECT_FALSE(MailboxLoginProxy::IsMailAddressValid("a.b+c@d.e.f\n\n"));
    // The domain needs a dot, and a sign such as + needs a word character after it: "a.b+c" passes
    // and "a+" does not.
    EXPECT_FALSE(MailboxLoginProxy::IsMailAddressValid("player@localhost"));
    EXPECT_FALSE(MailboxLoginProxy::IsMailAddressValid("a+@b.c"));
    EXPECT_FALSE(MailboxLoginProxy::IsMailAddressValid("   "));
    EXPECT_FALSE(MailboxLoginProxy::IsMailAddressValid(""));

    auto& mail = Adapter<Vyn::MailboxLoginProxy>(Platform::Email);
    auto& phone = Adapter<Vyn::PhoneLoginProxy>(Platform::Phone);
    // This first Init has to come before Stored, because it checks the case where no parameter
    // exists for the platform.
    mail.Init(Channel(), std::nullopt, std::nullopt, false);
    auto mailParameter = Stored(Platform::Email);
    // The code is set as well, so the address alone is what stops this Init. The steps below
    // follow the order of the checks: the address must be present, then well formed, and only then
    // is the code looked at.
    mailParameter->MailAddress = "player@localhost";
    mailParameter->Code = kCode;
    mail.Init(Channel(), std::nullopt, std::nullopt, false);
    // Blanks alone count as an empty address, not as an invalid one.
    mailParameter->MailAddress = "   ";
    mail.Init(Channel(), std::nullopt, std::nullopt, false);
    mailParameter->MailAddress = "a.b+c@d.e.f";
    mailParameter->Code = "";
    mail.Init(Channel(), std::nullopt, std::nullopt, false);
    auto phoneParameter = Stored(Platform::Phone);
    // The phone adapter's Init looks at the code but not at the number: with the blanks still in
    // place, adding a code is enough for the last answer to be OK.
    phoneParameter->Phone = "   ";
    phone.Init(Channel(), std::nullopt, std::nullopt, false);
    phoneParameter->Code = kCode;
    phone.Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(answers,
              (std::vector<std::string>{
                  "Error|Mailbox Login init, config is empty.|", "Error|Mailbox Login init, mail address is inValid.|",
                  "Error|Mailbox Login init, mail address is empty.|", "Error|Mailbox Login init, code is empty.|",
                  "Error|Phone Login init, code is empty.|", "OK|Success|"}));
    answers.clear();
    // Kept credentials: Init answers without looking at the parameter.
    Protected::Set(Vyn::MailboxLoginProxy::PREFS_LAST_Mailbox_Address, "kept@example.com");
    Protected::Set(Vyn::MailboxLoginProxy::PREFS_LAST_Mailbox_PASSWORD, R"({"password":"p"})");
    // A new parameter without address or code, so the success below can come only from the kept
    // values, and so does the user id.
    Stored(Platform::Email);
    mail.Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|Success|"}));
    EXPECT_EQ(mail.mUserId, "kept@example.com");
}

TEST_F(CodeLoginTest, TheCodeCheckReplyDecidesAndAFailureKeepsTheOldCredentials) {
    auto& mail = Adapter<Vyn::MailboxLoginProxy>(Platform::Email);
    auto& phone = Adapter<Vyn::PhoneLoginProxy>(Platform::Phone);
    auto parameter = Stored(Platform::Email);
    parameter->MailAddress = "player@example.com";
    parameter->Code = kCode;
    // No account token: the check is refused at once.
    mail.Login(Channel(), false, "");
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    // Taking the answers leaves the list empty, which the next wait relies on: PumpUntil would
    // return at once on a leftover answer.
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{std::string("Error|") + kNoToken + "|null"}));

    LogInGuest();
    const auto login = [&] {
        mail.Login(Channel(), false, "");
        EXPECT_TRUE(PumpUntil([&] { return !answers.empty(); }));
        return std::exchange(answers, {}).at(0);
    };
    const std::string path = "/email/verify/verification/code";
    // The password in the reply decides, not the success flag: this reply says false and still
    // logs in, while the first one in the loop below says true and fails for lack of a password.
    // The credential is kept as a small JSON text around the password.
    Auth().Answer(path, {200, R"({"success":false,"email_password":"pw-1"})"});
    EXPECT_EQ(login().rfind("OK||", 0), 0u);
    EXPECT_EQ(mail.mUserId, "player@example.com");
    EXPECT_EQ(mail.mToken, R"({"password":"pw-1"})");
    EXPECT_EQ(Protected::Get(Vyn::MailboxLoginProxy::PREFS_LAST_Mailbox_PASSWORD), R"({"password":"pw-1"})");
    for (const char* reply : {R"({"success":true})", "{}", R"({"email_password":""})", "not json"}) {
        SCOPED_TRACE(reply);
        Auth().Answer(path, {200, reply});
        EXPECT_EQ(login().rfind("Error|", 0), 0u);
        // A failed check must leave both copies alone, the one in the adapter and the one in the
        // protected store, so that a later start can still use them.
        EXPECT_EQ(mail.mToken, R"({"password":"pw-1"})");
        EXPECT_EQ(Protected::Get(Vyn::MailboxLoginProxy::PREFS_LAST_Mailbox_PASSWORD), R"({"password":"pw-1"})");
    }
    // With kept credentials the shortcut needs a parameter without address and code.
    const std::size_t checks = Auth().Requests(path).size();
    parameter->MailAddress = std::nullopt;
    parameter->Code = "";
    EXPECT_EQ(login(), "OK||");
    EXPECT_EQ(Auth().Requests(path).size(), checks);
    // A code alone is enough to leave the shortcut: one more check is sent although the address is
    // still missing.
    parameter->Code = kCode;
    login();
    EXPECT_EQ(Auth().Requests(path).size(), checks + 1);
    parameter->Code = "";
    // The shortcut does not depend on the parameter having been initialised.
    parameter->InitSuccess = false;
    EXPECT_EQ(login(), "OK||");

    // Refresh: an address asks for a code login; a phone number without code goes on.
    parameter->MailAddress = "player@example.com";
    mail.RefreshAccessToken(Channel(), false);
    parameter->MailAddress = std::nullopt;
    mail.RefreshAccessToken(Channel(), false);
    auto phoneParameter = Stored(Platform::Phone);
    // The number alone is let through to the search for kept phone data, and there is none. With a
    // code added, the refresh is refused earlier, because that combination belongs to a normal
    // login.
    phoneParameter->Phone = "13800000000";
    phone.RefreshAccessToken(Channel(), false);
    phoneParameter->Code = kCode;
    phone.RefreshAccessToken(Channel(), false);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"Error|email address has already set, please call normal login|null", "OK||",
                                        "Error|Not Exit Local Phone Login Data|",
                                        "Error|Phone Login refresh token,phone and code param is already set.|"}));
    answers.clear();
    // Filled by the one refresh that succeeded. The phone adapter failed both times, so its user
    // id is still empty.
    ASSERT_TRUE(mail.UserInfo);
    EXPECT_EQ(mail.UserInfo->Token, R"({"password":"pw-1"})");
    EXPECT_TRUE(phone.mUserId.empty());

    // Logging out removes the kept credentials, so a later start has nothing to log in with. No
    // phone login ever succeeded in this test, so phone data is absent as well.
    mail.Logout(Channel());
    EXPECT_FALSE(Vyn::MailboxLoginProxy::IsMailboxPasswordSaved());
    EXPECT_FALSE(SDKAuth::CheckLocalMailboxData());
    EXPECT_FALSE(SDKAuth::CheckLocalPhoneData());
    mail.GetUserInfoWithThirdChannel(Channel(), {});
    // The first answer is from the logout and the second from the user info request; they differ
    // in their message, and neither carries data.
    EXPECT_EQ(answers, (std::vector<std::string>{"OK||null", "OK|success|null"}));
    EXPECT_FALSE(logs().Contains("pw-1"));
}

TEST_F(CodeLoginTest, EMailAndPhoneCodeLoginsThroughTheRoadThenAStartOnTheKeptCredentials) {
    // A guest comes first because the requests for codes need an account token.
    LogInGuest();
    const std::string address = "player@example.com";
    EXPECT_EQ(Ask([&](auto answer) { SDKAuth::GetMailboxCode(address, answer); }).code, Code::AUTH_SUCCESS);
    auto mail = ParameterOf(Platform::Email);
    mail->MailAddress = address;
    mail->Code = kCode;
    SDKAuth::InitAndLoginV3(mail, Record(), false);
    ASSERT_EQ(TakeAnswers().at(0).substr(0, 2), "0|");
    const auto authorized = Auth().Requests("/authorize").back();
    // The account is named by its channel and address, and the password field carries the kept
    // JSON text as it is, not the bare password inside it.
    EXPECT_EQ(FieldValue(authorized.form, "user"), "email:" + address);
    const std::string credential = Protected::Get(Vyn::MailboxLoginProxy::PREFS_LAST_Mailbox_PASSWORD);
    EXPECT_EQ(FieldValue(authorized.form, "password"), credential);
    EXPECT_EQ(credential.rfind(R"({"password":")", 0), 0u);
    EXPECT_TRUE(SDKAuth::CheckLocalMailboxData());

    EXPECT_EQ(Ask([](auto answer) { SDKAuth::RequestPhoneCode("13800000000", answer); }).code, Code::AUTH_SUCCESS);
    auto phone = ParameterOf(Platform::Phone);
    phone->Phone = "13800000000";
    phone->Code = kCode;
    // The second login follows right after the first, so the recorded call times have to go before
    // it.
    ForgetGuards();
    SDKAuth::InitAndLoginV3(phone, Record(), false);
    ASSERT_EQ(TakeAnswers().at(0).substr(0, 2), "0|");
    EXPECT_EQ(FieldValue(Auth().Requests("/authorize").back().form, "user"), "phone:13800000000");
    EXPECT_TRUE(SDKAuth::CheckLocalPhoneData());
    EXPECT_FALSE(logs().Contains(credential));

    // A new start: no refresh token, so the road refreshes the channel from its kept credentials.
    RestartHost();
    StartClient();
    Hub().isInit = true;
    Hub().SetRefreshToken("");
    const std::size_t checks = Auth().Requests("/email/verify/verification/code").size();
    // The parameter has neither address nor code; with an address, the refresh would be refused
    // and a normal login asked for.
    SDKAuth::InitAndLoginV3(ParameterOf(Platform::Email), Record(), false);
    // The refreshed login checks the account's characters: it has none.
    const std::string started = TakeAnswers().at(0);
    // Both codes are accepted because the point here is the authorisation request checked below.
    EXPECT_TRUE(started.rfind("0|", 0) == 0 || started.rfind("3|", 0) == 0) << started;
    const auto again = Auth().Requests("/authorize").back();
    EXPECT_EQ(FieldValue(again.form, "user"), "email:" + address);
    EXPECT_EQ(FieldValue(again.form, "password"), credential);
    // The count has not moved, so the kept password was enough and no code was checked again.
    EXPECT_EQ(Auth().Requests("/email/verify/verification/code").size(), checks);
}

}  // namespace
