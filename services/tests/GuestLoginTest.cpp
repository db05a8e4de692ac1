// The guest channel against the loopback auth service: its init checks, its login request and
// reply, the remembered login in the protected store, and its request-free refresh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/storage/Preferences.h"
#include "platform/keystore/ProtectedStore.h"
#include "services/Runtime/Auth/Login/AMLoginProxy.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Vyn::AMLoginProxy;
using Vyn::SDKAuth;
using Vyn::SDKAuthInitparameter;
using Vyn::SDKLogin;
using Vyn::Login::Platform;

class GuestLoginTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        AMLoginProxy::Load();
        guest = static_cast<AMLoginProxy*>(Vyn::Login::Proxy::P(Platform::Anonymous));
        ASSERT_NE(guest, nullptr);
    }
    // The guest parameter the facade keeps.
    void UseGuest(const std::string& account, const std::string& password, bool initSuccess = true) {
        auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
        parameter->Platform = Platform::Anonymous;
        parameter->Account = account;
        parameter->Password = password;
        parameter->InitSuccess = initSuccess;
        SDKAuth::SetSDKAuthInitialedParameter(Platform::Anonymous, parameter);
    }
    // The channel's answer as "code|message|data".
    SDKLogin::LoginCallBack Keep() {
        return [this](Vyn::Login::ResultCode code, const std::string& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            answers.push_back(Host::Format("{0}|{1}|{2}", code, message, text ? *text : "none"));
        };
    }
    static std::string Remembered(const char* key) { return ::Platform::ProtectedStore::Current()->GetString(key); }

    AMLoginProxy* guest = nullptr;
};

TEST_F(GuestLoginTest, InitChecksTheParameterAndTheStartUpArgumentsInOrder) {
    struct Case {
        const char* why;
        std::function<void(std::shared_ptr<SDKAuthInitparameter>&, Vyn::SDKAppInfo&)> change;
        const char* answer;
    };
    const Case cases[] = {
        {"no parameter", [](auto& p, auto&) { p.reset(); }, "Anonymous init, config is empty."},
        {"account", [](auto& p, auto&) { p->Account = ""; }, "Anonymous init, account empty."},
        {"password", [](auto& p, auto&) { p->Password.reset(); }, "Anonymous init, password is empty."},
        {"game id before udid", [](auto& p, auto& a) { a.GameId = "", p->Udid = ""; },
         "Anonymous init, game id is empty.Forgot init?"},
        {"version", [](auto&, auto& a) { a.GameVersion = ""; }, "Anonymous init, game version is empty.Forgot init?"},
        {"client key", [](auto&, auto& a) { a.ClientKey = ""; }, "Anonymous init, client key is empty."},
        {"udid last", [](auto& p, auto&) { p->Udid.reset(); }, "Anonymous init, uuid is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
        parameter->Account = "acc";
        parameter->Password = "pw";
        Vyn::SDKAppInfo info{"g1", "1.0"};
        info.ClientKey = "client-key";
        c.change(parameter, info);
        Vyn::SDKAppInfo::Use(info);
        SDKAuth::SetSDKAuthInitialedParameter(Platform::Anonymous, parameter);
        SDKLogin::Init(Platform::Anonymous, Keep());
        EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{std::string("Error|") + c.answer + "|"}));
    }
    UseGuest("acc", "pw", false);
    Vyn::SDKAppInfo info{"g1", "1.0"};
    info.ClientKey = "client-key";
    Vyn::SDKAppInfo::Use(info);
    SDKLogin::Init(Platform::Anonymous, Keep());
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|Success|"}));
    EXPECT_FALSE(SDKAuth::GetSDKAuthInitialedParameter(Platform::Anonymous)->InitSuccess);  // init stores nothing
}

TEST_F(GuestLoginTest, LoginPostsTheGuestsFieldsAndRemembersItOnlyWithAToken) {
    UseGuest("acc", "pw", false);
    SDKLogin::Login(Platform::Anonymous, Keep(), false, "");
    EXPECT_EQ(answers, (std::vector<std::string>{"Error|Anonymous login,not initialed?|"}));
    EXPECT_TRUE(Auth().Requests().empty());

    UseGuest("acc", "pw");
    SDKLogin::Login(Platform::Anonymous, Keep(), false, "");
    const std::string accepted = TakeAnswers(2).at(1);
    ASSERT_EQ(accepted.rfind("OK|success ", 0), 0u) << accepted;
    const auto request = Auth().Requests("/authorize/anonymous").at(0);
    EXPECT_EQ(request.Query("client_id"), "g1:1.0");
    EXPECT_EQ(FormOrder("/authorize/anonymous"), (std::vector<std::string>{"client_id", "client_key", "device_id", "user", "password", "scope",
                                               "udid", "bundle_id"}));
    EXPECT_EQ(FieldValue(request.form, "client_key"), "client-key");
    EXPECT_EQ(FieldValue(request.form, "user"), "acc");
    EXPECT_EQ(FieldValue(request.form, "password"), "pw");
    EXPECT_EQ(FieldValue(request.form, "scope"), "auth,pay,message");
    EXPECT_EQ(FieldValue(request.form, "udid"), "udid-1");
    EXPECT_EQ(FieldValue(request.form, "bundle_id"), Vyn::Utils::CommonUtil::GetBundleId());
    EXPECT_EQ(guest->mUserId, "acc");
    EXPECT_EQ(guest->mToken, "pw");
    ASSERT_TRUE(guest->UserInfo);
    EXPECT_EQ(guest->UserInfo->UserId, "acc");
    EXPECT_EQ(Remembered(AMLoginProxy::PREFS_LAST_KEY_USER), "acc");
    EXPECT_EQ(Remembered(AMLoginProxy::PREFS_LAST_KEY_TOKEN), "pw");
    EXPECT_FALSE(Host::Preferences::HasKey(AMLoginProxy::PREFS_LAST_KEY_TOKEN));

    // Another password for the same guest: a reply without a token; nothing is remembered.
    UseGuest("acc", "pw-7731");
    SDKLogin::Login(Platform::Anonymous, Keep(), false, "");
    const std::string refused = TakeAnswers().at(0);
    EXPECT_EQ(refused.rfind("Error|VYN Request error ", 0), 0u) << refused;
    EXPECT_NE(refused.find("\"error_code\":6014"), std::string::npos) << refused;
    EXPECT_EQ(Remembered(AMLoginProxy::PREFS_LAST_KEY_TOKEN), "pw");

    Auth().FailNext("/authorize/anonymous", 1);
    SDKLogin::Login(Platform::Anonymous, Keep(), false, "");
    EXPECT_EQ(TakeAnswers().at(0).rfind("Error|HTTP Error ", 0), 0u);
    EXPECT_FALSE(logs().Contains("pw-7731"));
}

TEST_F(GuestLoginTest, TheClientIdIsOneQueryValue) {
    Vyn::SDKAppInfo info{"g&x=1", "1.0"};
    info.ClientKey = "client-key";
    Vyn::SDKAppInfo::Use(info);
    UseGuest("acc", "pw");
    SDKLogin::Login(Platform::Anonymous, Keep(), false, "");
    TakeAnswers();
    const auto request = Auth().Requests("/authorize/anonymous").at(0);
    EXPECT_EQ(request.Query("client_id"), "g&x=1:1.0");
    EXPECT_FALSE(request.Query("x"));
}

TEST_F(GuestLoginTest, RefreshConfirmsTheRememberedLoginWithoutARequest) {
    UseGuest("acc", "pw");
    SDKLogin::GetUserInfoWithThirdChannel(Platform::Anonymous, Keep());
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"OK|success|none"}));
    SDKLogin::Login(Platform::Anonymous, Keep(), false, "");
    TakeAnswers();
    SDKLogin::Logout(Platform::Anonymous, Keep());
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"OK||none"}));
    EXPECT_EQ(guest->UserInfo, nullptr);
    SDKLogin::RefreshAccessToken(Platform::Anonymous, Keep(), false);
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"Error|Not matched|"}));
    EXPECT_FALSE(logs().Contains("action=channel_refresh_token"));

    SDKLogin::Login(Platform::Anonymous, Keep(), false, "");
    TakeAnswers();
    guest->mUserId.clear();
    guest->UserInfo.reset();
    const std::size_t sent = Auth().Requests().size();
    SDKLogin::RefreshAccessToken(Platform::Anonymous, Keep(), false);
    EXPECT_EQ(answers, (std::vector<std::string>{"OK||"}));
    EXPECT_EQ(Auth().Requests().size(), sent);
    EXPECT_EQ(guest->mUserId, "acc");
    ASSERT_TRUE(guest->UserInfo);
    EXPECT_EQ(guest->UserInfo->Token, "pw");
}

TEST_F(GuestLoginTest, AnOlderInstallsRememberedLoginMovesIntoTheProtectedStore) {
    Host::Preferences::SetString(AMLoginProxy::PREFS_LAST_KEY_USER, "acc");
    Host::Preferences::SetString(AMLoginProxy::PREFS_LAST_KEY_TOKEN, "pw");
    UseGuest("acc", "pw");
    SDKLogin::RefreshAccessToken(Platform::Anonymous, Keep(), false);
    EXPECT_EQ(answers, (std::vector<std::string>{"OK||"}));
    EXPECT_FALSE(Host::Preferences::HasKey(AMLoginProxy::PREFS_LAST_KEY_USER));
    EXPECT_FALSE(Host::Preferences::HasKey(AMLoginProxy::PREFS_LAST_KEY_TOKEN));
    EXPECT_EQ(Remembered(AMLoginProxy::PREFS_LAST_KEY_TOKEN), "pw");
}

}  // namespace
