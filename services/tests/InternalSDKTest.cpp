// The domestic channel bridge: the real-name screen and its certification, the anti-addiction
// dialogs with and without the Android class, and the forwards into the channel's screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/base/Format.h"
#include "platform/android/Bridge.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/InternalSDK.h"
#include "services/Runtime/Core/AntiAddictionInfo.h"
#include "services/tests/ChannelFixture.h"

namespace {

using Platform::Android::Bridge;
using Platform::Android::VynChannel;
using Vyn::InternalSDK;
using Code = Vyn::SDKAuth::AuthV3CallbackCode;

class InternalSDKTest : public Vyn::Testing::ChannelFixture {
protected:
    Vyn::OnVynFinish<Host::Any> dialog = [this](bool ok, std::int32_t code, const std::string& msg, Host::Any data) {
        const auto* text = Host::As<std::string>(data);
        Got(Host::Format("{0} {1} {2}|{3}", ok ? "true" : "false", code, msg, text ? *text : "none"));
    };
    Vyn::SDKAuth::AuthCallBack auth = [this](Code code, const std::string& msg, Host::Any data) {
        Got(Host::Format("auth {0} {1}{2}", code, msg, Host::Is<Vyn::AntiAddictionInfo>(data) ? " info" : ""));
    };
    void ShowAllDialogs(std::vector<bool>* shown = nullptr) {
        InternalSDK::ShowAntiAddictionNotPlayAllowTime(dialog);
        const bool duration = InternalSDK::showAntiAddictionDurationDialog(600, dialog);
        if (shown) shown->push_back(duration);
        InternalSDK::ShowAntiAddictionCountDown(30, dialog);
        InternalSDK::ShowAntiAddictionTimeUp(dialog);
    }
};

TEST_F(InternalSDKTest, WithoutTheClassEachDialogAnswersOnceOnTheMainThread) {
    std::vector<bool> shown;
    ShowAllDialogs(&shown);
    EXPECT_EQ(shown, std::vector<bool>{false});
    EXPECT_TRUE(Take().empty());
    Pump();
    Pump();
    EXPECT_EQ(Take(), std::vector<std::string>(4, "false 2001 Android java object null.|none"));
    EXPECT_EQ(InternalSDK::GetInternalCacheLoginType(), "");
    EXPECT_TRUE(logs().Contains("GetInternalCacheLoginType get error,e is "));
    // The forwards swallow the missing class; the real-name screen, which the login waits on,
    // answers the bridge's failure instead, once, on the main thread.
    InternalSDK::ShowToast("hi");
    Pump();
    EXPECT_TRUE(Take().empty());
    InternalSDK::RealName(auth);
    EXPECT_TRUE(Take().empty());
    Pump();
    Pump();
    EXPECT_EQ(Take(), std::vector<std::string>{"auth 2001 Android java object null."});
}

TEST_F(InternalSDKTest, DialogsPassTheirAnswerOnAndExceptionsAnswer2009) {
    VynChannel::InstallInternalSdk();
    VynChannel::Configure([](auto& s) {
        s.dialogCode = 7;
        s.dialogMsg = "closed";
        s.dialogData = "d";
    });
    std::vector<bool> shown;
    ShowAllDialogs(&shown);
    EXPECT_EQ(shown, std::vector<bool>{true});
    Pump();
    EXPECT_EQ(Take(), std::vector<std::string>(4, "true 7 closed|d"));
    Bridge::Throw(InternalSDK::kClassName, "showAntiAddictionDurationDialog", "java.lang.IllegalStateException", "gone");
    EXPECT_FALSE(InternalSDK::showAntiAddictionDurationDialog(1, dialog));
    Pump();
    const auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].rfind("false 2009 Exception show .exception=", 0), 0u) << got[0];
}

TEST_F(InternalSDKTest, OnlyACertifiedAnswerReachesTheApp) {
    VynChannel::InstallInternalSdk();
    struct Case {
        Code code;
        Vyn::CertifiedStatus status;
        bool certified;
    };
    const Case cases[] = {
        {Code::AUTH_SUCCESS, Vyn::CertifiedStatus::Certified, true},
        {Code::AUTH_SUCCESS, Vyn::CertifiedStatus::Certifying, false},
        {Code::AUTH_SUCCESS, Vyn::CertifiedStatus::CertifiedFail, false},
        {Code::AUTH_UNKNOWN_ERROR, Vyn::CertifiedStatus::Certified, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Host::Format("{0} {1}", c.code, c.status));
        Vyn::SDKAuth::SetCertificationStandIn([c](const std::string& name, const std::string& id,
                                                  Vyn::SDKAuth::AuthCallBack answer) {
            EXPECT_EQ(name, "Zhang San");
            EXPECT_EQ(id, "110101199003070000");
            answer(c.code, "certified?", Vyn::AntiAddictionInfo{.Status = c.status});
        });
        InternalSDK::RealName(auth);
        ASSERT_TRUE(VynChannel::Notify("realName", "onData",
                                       {std::string("Zhang San"), std::string("110101199003070000")}));
        Pump();
        Pump();
        EXPECT_EQ(Take(), c.certified ? std::vector<std::string>{"auth AUTH_SUCCESS certified? info"}
                                      : std::vector<std::string>{});
        EXPECT_EQ(VynChannel::Calls().back(),
                  c.certified ? "notifyRealNameResult true " : "notifyRealNameResult false certified?");
    }
    // What the player entered never reaches the log.
    EXPECT_FALSE(logs().Contains("Zhang San"));
    EXPECT_FALSE(logs().Contains("110101199003070000"));
    EXPECT_TRUE(logs().Contains("AndroidLogin...RealNameListener...onData"));
    // A switch of account asks for another login method.
    ASSERT_TRUE(VynChannel::Notify("realName", "onSwitchAccount"));
    Pump();
    EXPECT_EQ(Take(), std::vector<std::string>{"auth AUTH_CERTIFICATION_CHANGE_LOGIN_TYPE "});
}

TEST_F(InternalSDKTest, ForwardsReachTheChannelScreens) {
    VynChannel::InstallInternalSdk();
    VynChannel::Configure([](auto& s) { s.lastAccountInfo = "Phone"; });
    InternalSDK::ShowMinorsPayTips();
    InternalSDK::NotifyGetPhoneCodeResult(true, "sent");
    InternalSDK::NotifyAccountBindRelation({"Phone", "OpenWeixin"});
    InternalSDK::NotifyPhoneCodeLoginSuccess("ok");
    InternalSDK::NotifyPhoneCodeLoginFailed();
    InternalSDK::ShowToast("hi");
    EXPECT_EQ(VynChannel::Calls(),
              (std::vector<std::string>{"showMinorsPayTips", "notifyGetPhoneCodeResult true sent",
                                        "notifyAccountBindRelation [Phone,OpenWeixin]", "notifyPhoneCodeLoginSuccess ok",
                                        "notifyPhoneCodeLoginFailed", "showToast hi"}));
    EXPECT_EQ(InternalSDK::GetInternalCacheLoginType(), "Phone");
}

}  // namespace
