// The channel SDK front: what the channel name maps to, the role record, the call forms, and how
// the channel's notifications and exit reach the app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/base/Format.h"
#include "platform/android/AndroidException.h"
#include "platform/android/Bridge.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/tests/ChannelFixture.h"

namespace {

using Platform::Android::Bridge;
using Platform::Android::VynChannel;
using Vyn::VynSdk;
using Platform = Vyn::Login::Platform;
using ProxyRef = ::Platform::Android::ProxyRef;

class VynSdkTest : public Vyn::Testing::ChannelFixture {
protected:
    Vyn::V3SDKManager::ManagerCallback exitAnswer = [this](bool ok, const std::string& msg, const std::string& data) {
        Got(std::string(ok ? "true " : "false ") + msg + "|" + data);
    };
    Vyn::SDKLogin::ExitCallBack exitCallBack = [this](Vyn::Login::ResultCode code, const std::string& msg) {
        Got(Host::Format("{0} {1}", code, msg));
    };
};

TEST_F(VynSdkTest, WithoutAChannelSdkTheBuildCountsAsGlobal) {
    EXPECT_EQ(VynSdk::GetChannelClassName(), "");
    EXPECT_FALSE(VynSdk::IsDomesticChannel());
    EXPECT_FALSE(VynSdk::HasChannelExitDialog());
    EXPECT_EQ(VynSdk::GetPlatformFromCcn(Platform::Android), Platform::Android);
    EXPECT_EQ(VynSdk::GetCustomParams("k"), std::nullopt);
    VynSdk::Init();
    VynSdk::Call(VynSdk::Action::Login, ProxyRef());
    // The exit still answers, once, at the next pump.
    VynSdk::ExitGame(exitAnswer);
    EXPECT_TRUE(Take().empty());
    Pump();
    Pump();
    EXPECT_EQ(Take(), std::vector<std::string>{"false exit game fail, msg=Android channel sdk null.|"});
}

TEST_F(VynSdkTest, ChannelNamesMapExactlyToPlatforms) {
    struct Case {
        std::string ccn, loginExtra;
        bool domestic;
        Platform platform;
    };
    const Case cases[] = {
        {"global", "", false, Platform::Android},
        {"Global", "", false, Platform::Android},
        {"huawei", "", true, Platform::HuaweiHms},
        {"HUAWEI", "", true, Platform::Android},
        {"mi", "", true, Platform::XiaoMi},
        {"oppo", "", true, Platform::Oppo},
        {"jiuyou", "", true, Platform::NineGame},
        {"flexion", "", true, Platform::GooglePlusV3},
        {"other", "", true, Platform::Android},
        {"internal", "", true, Platform::Unknown},
        {"internal", "null", true, Platform::Unknown},
        {"internal", R"({"login_type":"Phone"})", true, Platform::Phone},
        {"internal", R"({"login_type":8})", true, Platform::Phone},
        // Bad extra info or a name of no channel: the caller's default.
        {"internal", R"({"login_type":"phone"})", true, Platform::Android},
        {"internal", R"({"login_type":6})", true, Platform::Android},
        {"internal", R"({"other":1})", true, Platform::Android},
        {"internal", "[1]", true, Platform::Android},
        {"internal", "{broken", true, Platform::Android},
    };
    VynChannel::InstallVynSdk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ccn + " " + c.loginExtra);
        VynChannel::Configure([&](auto& s) {
            s.ccn = c.ccn;
            s.loginExtraInfo = c.loginExtra;
        });
        EXPECT_EQ(VynSdk::IsDomesticChannel(), c.domestic);
        EXPECT_EQ(VynSdk::GetPlatformFromCcn(Platform::Android), c.platform);
    }
    EXPECT_TRUE(logs().Contains("Fail parser ccn value 2 platform which not defined.HUAWEI"));
    // An exception of the Android side gives the default too.
    Bridge::Throw(VynSdk::kClassName, "getLoginExtraInfo", "java.lang.IllegalStateException", "gone");
    EXPECT_EQ(VynSdk::GetPlatformFromCcn(Platform::Email), Platform::Email);
}

TEST_F(VynSdkTest, FrontAnswersItsParametersRoleAndUser) {
    VynChannel::InstallVynSdk();
    VynChannel::Configure([](auto& s) {
        s.customParams = {{"channel_identifier", "c1"}};
        s.hasExitDialog = true;
    });
    EXPECT_EQ(VynSdk::GetCustomParams("channel_identifier"), "c1");
    EXPECT_TRUE(VynSdk::HasChannelExitDialog());
    VynSdk::SubmitRoleInfo(2, "r1", "Hero", 30, 1700000000123, "z9", "Zone");
    ASSERT_EQ(VynChannel::Roles().size(), 1u);
    const auto role = VynChannel::Roles()[0];
    EXPECT_EQ(role.roleLevel, "30");
    EXPECT_EQ(role.roleCreateTime, "1700000000123");
    EXPECT_EQ(role.serverId, "z9");
    EXPECT_EQ(role.serverName, "Zone");
    EXPECT_EQ(role.type, 2);
    VynSdk::SetUserInfoUid("u7");
    EXPECT_EQ(VynChannel::Uid(), "u7");
    Bridge::Throw(VynSdk::kClassName, "getCustomParams", "java.lang.RuntimeException", "no");
    EXPECT_EQ(VynSdk::GetCustomParams("channel_identifier"), std::nullopt);
    EXPECT_TRUE(logs().Contains("VynSdk GetCustomParams Exception:"));
}

TEST_F(VynSdkTest, CallFormsPassTheActionNameAndLetExceptionsThrough) {
    VynChannel::InstallVynSdk();
    VynSdk::Call(VynSdk::Action::SetLoginExtraInfo, std::string(R"({"login_type":"Phone"})"));
    VynSdk::CallWithOutActivity(VynSdk::Action::setLoginListener, std::make_shared<::Platform::Android::JavaProxy>("l"));
    VynSdk::Call(VynSdk::Action::PayBuyItem, ::Platform::Android::JavaObject(), ProxyRef());
    EXPECT_EQ(VynChannel::Calls(), (std::vector<std::string>{R"(SetLoginExtraInfo {"login_type":"Phone"})",
                                                             "setLoginListener", "PayBuyItem"}));
    Bridge::Throw(VynSdk::kClassName, "Login", "java.lang.IllegalStateException", "not ready");
    EXPECT_THROW(VynSdk::Call(VynSdk::Action::Login, ProxyRef()), ::Platform::Android::AndroidException);
}

TEST_F(VynSdkTest, NotificationsReachTheAppQueuedOnTheMainThread) {
    VynChannel::InstallVynSdk();
    VynSdk::SetAntiAddictionListener(exitCallBack);
    VynSdk::SetMustUpdateListener(exitCallBack);
    VynSdk::SetRejectPrivacyListener(exitCallBack);
    VynSdk::SetOnLogoutRequestedCallback([this] { Got("logout"); });
    ASSERT_TRUE(VynChannel::Notify("setAntiAddictionListener", "onAntiAddiction"));
    ASSERT_TRUE(VynChannel::Notify("setMustUpdateListener", "onMustUpdate"));
    ASSERT_TRUE(VynChannel::Notify("setRejectPrivacyListener", "onRejectPrivacy"));
    ASSERT_TRUE(VynChannel::Notify("setOnLogoutRequestedListener", "onLogoutRequested"));
    EXPECT_TRUE(Take().empty());
    Pump();
    EXPECT_EQ(Take(), (std::vector<std::string>{"AntiAddiction ", "MustUpdate ", "RejectPrivacyProtocol ", "logout"}));
    EXPECT_TRUE(logs().Contains("Android channel sdk notify logout."));
}

TEST_F(VynSdkTest, ExitAnswersOnceOnTheMainThreadHoweverItEnds) {
    VynChannel::InstallVynSdk();
    VynSdk::Init();
    VynSdk::ExitGame(exitAnswer);
    VynChannel::Configure([](auto& s) {
        s.exitFailure = "busy";
        s.initFailure = "no net";
    });
    VynSdk::Init();
    VynSdk::ExitGame(exitAnswer);
    Pump();
    EXPECT_EQ(Take(), (std::vector<std::string>{"true exit game success|", "false exit game fail, msg=busy|"}));
    EXPECT_TRUE(logs().Contains("Android channel sdk init success."));
    EXPECT_TRUE(logs().Contains("Android channel sdk init fail.msg=no net"));
    Bridge::Throw(VynSdk::kClassName, "Exit", "java.lang.IllegalStateException", "closed");
    VynSdk::ExitGame(exitAnswer);
    Pump();
    const auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].rfind("false exit game fail, msg=", 0), 0u) << got[0];
    EXPECT_NE(got[0].find("closed"), std::string::npos) << got[0];
}

}  // namespace
