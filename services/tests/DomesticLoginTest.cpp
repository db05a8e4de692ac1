// The domestic login variants against the loopback services with scripted channels, and the
// channel questions: the last channel, its user's profile, the one-click and WeChat queries; the
// silent warm-up of the device identity's ids.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/device/AdvertisingIdentifier.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Platform::Android::VynChannel;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;

class DomesticLoginTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        Hub().isInit = true;
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
    static std::shared_ptr<Vyn::SDKAuthInitparameter> ParameterOf(Platform platform) {
        auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
        parameter->Platform = platform;
        return parameter;
    }
};

TEST_F(DomesticLoginTest, BeforeInitNoChannelIsTouched) {
    auto huawei = AddChannel(Platform::HuaweiHms);
    Hub().isInit = false;
    SDKAuth::LoginDomestic(ParameterOf(Platform::HuaweiHms), Record());
    EXPECT_EQ(answers, std::vector<std::string>{"1|Fail LoginDomestic,None init?|null"});
    EXPECT_TRUE(huawei->calls.empty());
}

TEST_F(DomesticLoginTest, AnAccountWithoutCharactersIsBoundToTheGuestOnHuaweiOnly) {
    auto huawei = AddChannel(Platform::HuaweiHms, "hw-1", "hw-token");
    auto xiaomi = AddChannel(Platform::XiaoMi, "mi-1", "mi-token");
    SDKAuth::LoginDomestic(ParameterOf(Platform::XiaoMi), Record());
    const std::string mi = TakeAnswers().at(0);
    EXPECT_EQ(mi.rfind("3|Character list is empty! message=", 0), 0u) << mi;
    EXPECT_EQ(xiaomi->calls["RefreshAccessToken"], 1);
    EXPECT_EQ(xiaomi->calls["Login"], 1) << "the failed refresh leads to the full login";

    // The guest the parameter describes is bound to the Huawei account, and the binding answers.
    auto huaweiParameter = ParameterOf(Platform::HuaweiHms);
    huaweiParameter->Account = "udid-1@g1";
    huaweiParameter->Password = kGuestPassword;
    SDKAuth::LoginDomestic(huaweiParameter, Record());
    const std::string hw = TakeAnswers().at(0);
    EXPECT_EQ(hw.substr(0, 2), "0|") << hw;
    EXPECT_EQ(huawei->calls["Login"], 1);
    EXPECT_TRUE(logs().Contains("BindAnonymousAccount"));
    EXPECT_FALSE(Auth().Requests("/authorize/anonymous").empty());
    EXPECT_FALSE(Server("auth2").Requests("/account_link").empty()) << hw;
}

TEST_F(DomesticLoginTest, TheRefreshAnswersByTheChannelAndARefusedPhoneEndsTheLogin) {
    auto line = AddChannel(Platform::Line, "line-1", "t");
    struct Case {
        ResultCode code;
        const char* message;
        int answer;
    };
    for (const Case& c : {Case{ResultCode::Cancel, "closed", 5}, Case{ResultCode::Error, "user canceled", 5},
                          Case{ResultCode::Error, "offline", 8}}) {
        SCOPED_TRACE(c.message);
        line->answers["RefreshAccessToken"] = {c.code, c.message, std::string()};
        SDKAuthImplement::RefreshTokenV3Domestic(Platform::Line, Record(), Host::Any{});
        EXPECT_EQ(OnlyCode(), c.answer);
    }
    line->answers["RefreshAccessToken"] = {};
    SDKAuthImplement::RefreshTokenV3Domestic(Platform::Line, Record(), Host::Any{});
    EXPECT_EQ(OnlyCode(), 3) << "authorized, then the character check";

    // A phone credential the account refuses ends the phone login with 109, without a channel login.
    set_->SetAuthAccount({.user = "phone:138", .password = "code-token", .errorCode = 6014});
    auto phone = AddChannel(Platform::Phone, "138", "code-token");
    phone->mUserId = "138";
    phone->mToken = "code-token";
    phone->answers["RefreshAccessToken"] = {};
    SDKAuth::LoginV3Domestic(Platform::Phone, Record());
    EXPECT_EQ(OnlyCode(), 109);
    EXPECT_EQ(phone->calls["Login"], 0);
    // On another channel 109 leads to the full login.
    set_->SetAuthAccount({.user = "line:line-1", .errorCode = 6014});
    SDKAuth::LoginV3Domestic(Platform::Line, Record());
    OnlyCode();
    EXPECT_EQ(line->calls["Login"], 1);
}

TEST_F(DomesticLoginTest, TheChannelQuestionsAnswerWithoutTheirAdapters) {
    VynChannel::InstallVynSdk();
    VynChannel::InstallInternalSdk();
    struct Case {
        const char* ccn;
        const char* cached;
        Platform platform;
    };
    for (const Case& c : {Case{"mi", "", Platform::XiaoMi}, Case{"huawei", "", Platform::HuaweiHms},
                          Case{"jiuyou", "", Platform::NineGame}, Case{"internal", "Phone", Platform::Phone},
                          Case{"internal", "nothing", Platform::Unknown}, Case{"global", "", Platform::Unknown}}) {
        VynChannel::Configure([&](auto& s) {
            s.ccn = c.ccn;
            s.lastAccountInfo = c.cached;
        });
        EXPECT_EQ(SDKAuth::GetChannelLoginPlatform(), c.platform) << c.ccn << " " << c.cached;
    }

    EXPECT_FALSE(SDKAuth::IsInsertedSimCard());
    EXPECT_FALSE(SDKAuth::IsDeviceCellularDataEnable());
    EXPECT_FALSE(SDKAuth::GetCurrentCarrierName());
    EXPECT_FALSE(SDKAuth::IsWechatAppInstalled());
    std::vector<std::string> got;
    const auto record = [&got](ResultCode code, const std::string& message, const Host::Any&) {
        got.push_back(Host::Format("{0}|{1}", static_cast<int>(code), message));
    };
    SDKAuth::VerifySelfNumberToken(5000, record);
    SDKAuth::CancelLogin(true, record);
    SDKAuth::HideLoginLoading();
    EXPECT_EQ(got, std::vector<std::string>(2, "2|NONE one click login platform registered."));

    // The profile of a channel: its Error is 1, anything else 0.
    auto line = AddChannel(Platform::Line);
    SDKAuth::GetChannelUserInfo(Platform::Line, Record(), Host::Any{});
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|no profile|null"});
    line->profile = Vyn::SDKAuthChannelUserInfo{};
    SDKAuth::GetChannelUserInfo(Platform::Line, Record(), Host::Any{});
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"0|success|?"});

    // The warm-up asks again with the same handlers.
    SDKAuthImplement::SilentRequestLogDataAsync();
    SDKAuthImplement::SilentRequestLogDataAsync();
}

}  // namespace

namespace {

// The silent warm-up after initialisation: the device identity keeps the advertising id and the
// push instance id it receives; a later warm-up asks again and keeps the new ones.
TEST_F(DomesticLoginTest, TheWarmUpFillsTheIdentitysIdsAndAsksAgainEachRun) {
    struct Case {
        const char* advertising;
        const char* instance;
    };
    for (const Case c : {Case{"ad-0001", "fb-instance-0001"}, Case{"ad-0002", "fb-instance-0002"}}) {
        SCOPED_TRACE(c.advertising);
        Host::AdvertisingIdentifier::SetSupported(true);
        Host::AdvertisingIdentifier::SetImmediateReply(Host::AdvertisingIdentifier::Reply{c.advertising});
        ::Platform::Android::StandIns::Configure([&c](auto& s) { s.firebaseInstanceId = c.instance; });
        SDKAuthImplement::SilentRequestLogDataAsync();
        EXPECT_TRUE(PumpUntil([&] {
            return Vyn::Foundation::GoogleAdvertisingID() == c.advertising &&
                   Vyn::Foundation::FireBaseInstanceID() == c.instance;
        })) << Vyn::Foundation::GoogleAdvertisingID() << " " << Vyn::Foundation::FireBaseInstanceID();
    }
}

}  // namespace
