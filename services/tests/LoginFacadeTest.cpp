// The login facade's state: the scopes, the channel custom parameters, the adapters' credentials
// with the Android fallback, the channel the server is told of, the account record, and the logouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/tests/ChannelFixture.h"

namespace {

using Platform::Android::VynChannel;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;

// An adapter with credentials and, as the picker does, a last chosen channel.
class PickerAdapter : public Vyn::Login::Proxy {
public:
    // picked is the channel this adapter will claim was chosen last; Unknown serves a test that
    // needs only the credentials.
    PickerAdapter(Platform platform, Platform picked) : Proxy(platform), picked_(picked) {}
    std::string_view TypeName() const override { return "Vyn.AndroidGlobalLogin"; }
    // Answers the one operation that the facade asks a picker for. Any other name gives an empty
    // value, as from an adapter that does not know it.
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>&) override {
        if (operation == "GetLastLoginPlatform") return picked_;
        return {};
    }

private:
    Platform picked_;
};

// An adapter that counts its logouts and answers them with a fixed code.
class LogoutAdapter : public Vyn::Login::Proxy {
public:
    explicit LogoutAdapter(Platform platform) : Proxy(platform) {}
    std::string_view TypeName() const override { return "Vyn.LogoutAdapter"; }
    // Counts before it looks at the callback, so a logout made without one is counted too.
    void Logout(Vyn::SDKLogin::LoginCallBack callBack) override {
        ++logouts;
        if (callBack) callBack(code, "bye", std::string("d"));
    }
    int logouts = 0;
    // Changing this between calls scripts the next answer, as the code is read when the logout
    // happens.
    Vyn::Login::ResultCode code = Vyn::Login::ResultCode::OK;
};

class LoginFacadeTest : public Vyn::Testing::ChannelFixture {};

TEST_F(LoginFacadeTest, ScopesAndTheStartUpArguments) {
    EXPECT_EQ(SDKAuth::DefaultScope(), (std::vector<std::string>{"auth", "pay", "message"}));
    // Set through SDKAuth and read through SDKAuthImplement: both names reach the same state, and
    // the new list replaces the default instead of adding to it.
    SDKAuth::SetDefaultScope({"auth"});
    EXPECT_EQ(SDKAuthImplement::DefaultScope(), (std::vector<std::string>{"auth"}));
    // Without app info the id is empty rather than a lone colon. With it, the id is joined from
    // the two texts, here g1 and 1.0 to g1:1.0.
    EXPECT_EQ(SDKAuthImplement::ClientID(), "");
    Vyn::SDKAppInfo info{"g1", "1.0"};
    info.ClientKey = "key";
    Vyn::SDKAppInfo::Use(info);
    EXPECT_EQ(SDKAuthImplement::ClientID(), "g1:1.0");
    EXPECT_EQ(SDKAuthImplement::ClientKey(), "key");
    EXPECT_EQ(SDKAuthImplement::AnonymousUserID(), "");
    EXPECT_FALSE(SDKAuth::IsSwitchAccount());
}

TEST_F(LoginFacadeTest, ACustomParameterStoredBlankAsksTheChannelSdk) {
    VynChannel::InstallGlobalSdk();
    VynChannel::Configure([](auto& s) { s.globalCustomParams = {{"channel_identifier", "from-channel"}}; });
    // A single space counts as blank, so the value is taken from the channel SDK. The
    // product_group below has a stored text, which is used as it is.
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("channel_identifier", " ");
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("product_group", "configured");
    EXPECT_EQ(SDKAuth::GetChannelCustomParams("channel_identifier"), "from-channel");
    EXPECT_EQ(SDKAuth::GetChannelCustomParams("product_group"), "configured");
}

TEST_F(LoginFacadeTest, CredentialsFallBackToTheAndroidAdapterAndRealPlatformsMap) {
    // No adapter exists yet, so there is no token at all, which is not the same as an empty one.
    EXPECT_EQ(SDKAuth::Token(Platform::Facebook), std::nullopt);
    auto android = std::make_shared<PickerAdapter>(Platform::Android, Platform::Unknown);
    android->mToken = "android-token";
    android->mUserId = "android-user";
    ASSERT_TRUE(Vyn::Login::Proxy::Register(android));
    // Facebook still has no adapter of its own, so the Android adapter's credentials stand in for
    // it.
    EXPECT_EQ(SDKAuth::Token(Platform::Facebook), "android-token");
    EXPECT_EQ(SDKAuth::UserId(Platform::Facebook), "android-user");

    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::AndroidGlobal), Platform::AndroidGlobal);  // none
    ASSERT_TRUE(Vyn::Login::Proxy::Register(std::make_shared<PickerAdapter>(Platform::AndroidGlobal, Platform::Line)));
    // With the picker registered, AndroidGlobal resolves to the channel it reports, here Line;
    // before that it resolved to itself. OtherChannel has no adapter to ask and gives Unknown, and
    // an ordinary channel such as Email is its own answer.
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::AndroidGlobal), Platform::Line);
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::OtherChannel), Platform::Unknown);
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::Email), Platform::Email);
}

TEST_F(LoginFacadeTest, EachAccountAnswerMakesANewRecord) {
    EXPECT_EQ(SDKAuth::AuthResultInfo(), nullptr);
    SDKAuth::SetAuthAccountInfo(R"({"account_id_str":"7","account_name":"phone:1"})");
    // Held across the second answer to show that an earlier record is not changed: it keeps
    // phone:1 after bob has arrived.
    const auto first = SDKAuth::AuthResultInfo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->account_id_str, "7");
    SDKAuth::SetAuthAccountInfo(R"({"account_name":"bob"})");
    // The second answer has no id, and the field is empty instead of keeping the 7 from before, so
    // nothing of one account leaks into the next record.
    EXPECT_EQ(SDKAuth::AuthResultInfo()->account_id_str, "");
    EXPECT_EQ(first->account_name, "phone:1");
    SDKAuth::ClearAuthResultInfo();
    EXPECT_EQ(SDKAuth::AuthResultInfo(), nullptr);
}

TEST_F(LoginFacadeTest, LogoutsForgetTheLoginButKeepTheInitParameters) {
    auto guest = std::make_shared<LogoutAdapter>(Platform::Anonymous);
    auto mail = std::make_shared<LogoutAdapter>(Platform::Email);
    ASSERT_TRUE(Vyn::Login::Proxy::Register(guest));
    ASSERT_TRUE(Vyn::Login::Proxy::Register(mail));
    // Later checks rely on Email being the current channel, and on this parameter surviving the
    // logout.
    SDKAuth::SetSDKAuthInitialedParameter(Platform::Email, std::make_shared<Vyn::SDKAuthInitparameter>("u-1"));
    auto* hub = Vyn::V3SDKManager::Instance();
    // The token and the account record are put in place directly, so the logout has something to
    // forget without a real login.
    hub->AuthResultInfo().jwt = "account-token";
    SDKAuth::SetAuthAccountInfo(R"({"account_id_str":"7"})");
    std::vector<std::string> answers;
    const SDKAuth::AuthCallBack record = [&](SDKAuth::AuthV3CallbackCode code, const std::string& message,
                                             const Host::Any& data) {
        const auto* text = Host::As<std::string>(data);
        answers.push_back(Host::ToString(code) + "|" + message + "|" + (text ? *text : "?"));
    };

    // VK has no adapter here and is not the current channel, yet both registered adapters are
    // logged out, once each. The caller still gets a single answer.
    SDKAuth::LogOutV3(Platform::VK, record, {});
    EXPECT_EQ(answers, (std::vector<std::string>{"AUTH_SUCCESS|success|"}));
    EXPECT_EQ(guest->logouts + mail->logouts, 2);
    EXPECT_EQ(hub->AccountToken(), "");
    EXPECT_EQ(SDKAuth::AuthResultInfo(), nullptr);
    // The init parameter has to outlive the logout, and with it the current channel, which is
    // still Email.
    EXPECT_NE(SDKAuth::GetSDKAuthInitialedParameter(Platform::Email), nullptr);
    EXPECT_EQ(SDKAuthImplement::CurrentPlatform(), Platform::Email);

    // Only the current channel is asked, and its answer is passed on.
    mail->code = Vyn::Login::ResultCode::Error;
    SDKAuthImplement::LogOutV3(Platform::Email, record, {});
    SDKAuthImplement::LogOutV3(Platform::Anonymous, record, {});
    // The adapter's Error reaches the caller as AUTH_UNKNOWN_ERROR, with its message and data
    // unchanged.
    EXPECT_EQ(answers.at(1), "AUTH_UNKNOWN_ERROR|bye|d");
    // Anonymous is not the current channel, so the answer is success at once and its adapter is
    // not asked: the guest's count stays at 1 from the first logout.
    EXPECT_EQ(answers.at(2), "AUTH_SUCCESS|success|");
    EXPECT_EQ(mail->logouts, 2);
    EXPECT_EQ(guest->logouts, 1);
    // The mail adapter is still set to fail, so the result is false.
    EXPECT_FALSE(SDKAuthImplement::LogOut(Platform::Email));
    EXPECT_EQ(mail->logouts, 4);  // the current channel is asked twice
    EXPECT_TRUE(SDKAuthImplement::IsNeedLogOut(Platform::VK));
    EXPECT_FALSE(SDKAuthImplement::IsNeedLogOut(Platform::Facebook));
}

}  // namespace
