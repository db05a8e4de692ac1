// The login facade's state: the scopes, the channel custom parameters, the adapters' credentials
// with the Android fallback, the channel the server is told of, and the account record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/SDKAppInfo.h"
#include "services/tests/ChannelFixture.h"

namespace {

using Platform::Android::VynChannel;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;

// An adapter with credentials and, as the picker does, a last chosen channel.
class PickerAdapter : public Vyn::Login::Proxy {
public:
    PickerAdapter(Platform platform, Platform picked) : Proxy(platform), picked_(picked) {}
    std::string_view TypeName() const override { return "Vyn.AndroidGlobalLogin"; }
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>&) override {
        if (operation == "GetLastLoginPlatform") return picked_;
        return {};
    }

private:
    Platform picked_;
};

class LoginFacadeTest : public Vyn::Testing::ChannelFixture {};

TEST_F(LoginFacadeTest, ScopesAndTheStartUpArguments) {
    EXPECT_EQ(SDKAuth::DefaultScope(), (std::vector<std::string>{"auth", "pay", "message"}));
    SDKAuth::SetDefaultScope({"auth"});
    EXPECT_EQ(SDKAuthImplement::DefaultScope(), (std::vector<std::string>{"auth"}));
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
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("channel_identifier", " ");
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("product_group", "configured");
    EXPECT_EQ(SDKAuth::GetChannelCustomParams("channel_identifier"), "from-channel");
    EXPECT_EQ(SDKAuth::GetChannelCustomParams("product_group"), "configured");
}

TEST_F(LoginFacadeTest, CredentialsFallBackToTheAndroidAdapterAndRealPlatformsMap) {
    EXPECT_EQ(SDKAuth::Token(Platform::Facebook), std::nullopt);
    auto android = std::make_shared<PickerAdapter>(Platform::Android, Platform::Unknown);
    android->mToken = "android-token";
    android->mUserId = "android-user";
    ASSERT_TRUE(Vyn::Login::Proxy::Register(android));
    EXPECT_EQ(SDKAuth::Token(Platform::Facebook), "android-token");
    EXPECT_EQ(SDKAuth::UserId(Platform::Facebook), "android-user");

    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::AndroidGlobal), Platform::AndroidGlobal);  // none
    ASSERT_TRUE(Vyn::Login::Proxy::Register(std::make_shared<PickerAdapter>(Platform::AndroidGlobal, Platform::Line)));
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::AndroidGlobal), Platform::Line);
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::OtherChannel), Platform::Unknown);
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::Email), Platform::Email);
}

TEST_F(LoginFacadeTest, EachAccountAnswerMakesANewRecord) {
    EXPECT_EQ(SDKAuth::AuthResultInfo(), nullptr);
    SDKAuth::SetAuthAccountInfo(R"({"account_id_str":"7","account_name":"phone:1"})");
    const auto first = SDKAuth::AuthResultInfo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->account_id_str, "7");
    SDKAuth::SetAuthAccountInfo(R"({"account_name":"bob"})");
    EXPECT_EQ(SDKAuth::AuthResultInfo()->account_id_str, "");
    EXPECT_EQ(first->account_name, "phone:1");
    SDKAuth::ClearAuthResultInfo();
    EXPECT_EQ(SDKAuth::AuthResultInfo(), nullptr);
}

}  // namespace
