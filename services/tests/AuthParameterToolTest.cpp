// The login configuration store: key texts, the channel configuration's load with its failures,
// the channel's custom flags, and secrets kept out of the log.
#include <gtest/gtest.h>

#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/tests/ChannelFixture.h"

namespace {

using Platform::Android::VynChannel;
using Vyn::AuthParameterKey;
using Vyn::SDKAuthParameterTool;

class AuthParameterToolTest : public Vyn::Testing::ChannelFixture {};

TEST_F(AuthParameterToolTest, KeysReadTheirOwnTextsOrTheirNames) {
    SDKAuthParameterTool::SetFirstLoadValue("AutoBinding", "on");
    SDKAuthParameterTool::SetFirstLoadValue("check_real_name", "yes");
    EXPECT_EQ(SDKAuthParameterTool::GetValue(AuthParameterKey::AutoBinding), "on");
    EXPECT_EQ(SDKAuthParameterTool::GetValue(AuthParameterKey::CheckRealName), "yes");
    EXPECT_EQ(Vyn::ToParameterString(static_cast<AuthParameterKey>(99)), "99");
    SDKAuthParameterTool::SetFirstLoadValue(" ", "blank");
    EXPECT_EQ(SDKAuthParameterTool::GetValueWithKey(" "), "");
    EXPECT_EQ(SDKAuthParameterTool::GetValue(AuthParameterKey::PayProvider), "");
}

TEST_F(AuthParameterToolTest, TheLoadStopsAtAMemberOfAnotherKindAndKeepsWhatCameBefore) {
    VynChannel::InstallGlobalSdk();
    VynChannel::Configure([](auto& s) { s.xmlConfig = R"({"a":1,"b":"x","flag":true,"c":null,"d":"late"})"; });
    SDKAuthParameterTool::LoadVynConfig();
    EXPECT_EQ(SDKAuthParameterTool::GetValueWithKey("a"), "1");
    EXPECT_EQ(SDKAuthParameterTool::GetValueWithKey("b"), "x");
    EXPECT_EQ(SDKAuthParameterTool::GetValueWithKey("flag"), "True");
    EXPECT_EQ(SDKAuthParameterTool::GetValueWithKey("d"), "");
    EXPECT_TRUE(logs().Contains("LoadVynConfig success."));
    EXPECT_TRUE(logs().Contains("LoadVynConfig failed,IOS Channel Login config xml parse error.the member 'c' is null"));
}

TEST_F(AuthParameterToolTest, AConfigurationThatIsNoObjectIsNotLogged) {
    VynChannel::InstallGlobalSdk();
    for (const char* text : {R"(["twitter-secret-1"])", "twitter-secret-1", ""}) {
        VynChannel::Configure([&](auto& s) { s.xmlConfig = text; });
        SDKAuthParameterTool::LoadVynConfig();
    }
    EXPECT_EQ(logs().Count("LoadVynConfig failed.config json is: "), 3);
    EXPECT_FALSE(logs().Contains("twitter-secret-1"));
}

TEST_F(AuthParameterToolTest, CustomFlagsAreTrueOnlyForTheWordTrue) {
    EXPECT_FALSE(SDKAuthParameterTool::GetCustomParamsBool(AuthParameterKey::AutoBinding));  // no channel
    EXPECT_FALSE(SDKAuthParameterTool::GetCustomParams("AutoBinding"));
    VynChannel::InstallGlobalSdk();
    VynChannel::Configure([](auto& s) { s.globalCustomParams = {{"AutoBinding", "TRUE"}, {"PayProvider", "1"}}; });
    EXPECT_TRUE(SDKAuthParameterTool::GetCustomParamsBool(AuthParameterKey::AutoBinding));
    EXPECT_FALSE(SDKAuthParameterTool::GetCustomParamsBool(AuthParameterKey::PayProvider));
}

TEST_F(AuthParameterToolTest, SecretSettingsAreStoredButNotLogged) {
    for (const auto key : {AuthParameterKey::TwitterClientSecret, AuthParameterKey::VKClientSecret,
                           AuthParameterKey::GoogleClientSecret, AuthParameterKey::FacebookClientSecret}) {
        SDKAuthParameterTool::SetValue(key, "s3cr3t-value");
        EXPECT_EQ(SDKAuthParameterTool::GetValue(key), "s3cr3t-value");
    }
    EXPECT_TRUE(logs().Contains("SDKAuth parameter tool set value.TwitterClientSecret="));
    EXPECT_FALSE(logs().Contains("s3cr3t-value"));
    SDKAuthParameterTool::SetValue(AuthParameterKey::UrlScheme, "brask");
    EXPECT_TRUE(logs().Contains("SDKAuth parameter tool set value.UrlScheme=brask"));
}

}  // namespace
