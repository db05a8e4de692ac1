// The carrier one-click and WeChat channels against their Android stand-ins and the loopback
// services (the auth service's WeChat code exchange, WeChat's OAuth refresh): the answers and what
// each keeps, the page settings, and WeChat logins through the road, then a silent start.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/VynLogin.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Auth/Login/OneClickLogin.h"
#include "services/Runtime/Auth/Login/WechatLoginProxy.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Platform::Android::VynLogin;
using Vyn::OneClickLogin;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::WechatLoginProxy;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;
namespace Kept = Vyn::Utils::ProtectedValues;

class ChannelAdapterTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        Vyn::V3SDKManager::Instance()->isInit = true;
        UseWechatHost();
        // WeChat's OAuth service speaks https under the set's chat authority: trust it beside ours.
        const std::string bundle = TempDir() + "/trusted.pem";
        {
            std::ofstream out(bundle);
            out << std::ifstream(caFile_).rdbuf() << std::ifstream(set_->ChatCaFile()).rdbuf();
        }
        ::Platform::Android::VynNetwork::Configure([bundle](auto& s) { s.extraCaFile = bundle; });
    }
    void UseWechatHost() {
        auto settings = *Vyn::Utils::VynSettings::Current();
        settings.wechatOAuthHost = set_->WechatHost();
        Vyn::Utils::VynSettings::Use(settings);
    }
    Vyn::SDKLogin::LoginCallBack Channel() {
        return [this](ResultCode code, const std::string& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                           text ? *text : std::string(data.has_value() ? "?" : "null")));
        };
    }
    static std::shared_ptr<Vyn::SDKAuthInitparameter> ParameterOf(Platform platform) {
        auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
        parameter->Platform = platform;
        return parameter;
    }
    static bool Called(const std::string& start) {
        for (const std::string& call : VynLogin::Calls())
            if (call.rfind(start, 0) == 0) return true;
        return false;
    }
    // The settings JSON of the one-click class's last init.
    static std::string InitCall() {
        std::string json;
        for (const std::string& call : VynLogin::Calls())
            if (call.rfind("init ", 0) == 0) json = call.substr(5);
        return json;
    }
    // Lets the entries' call guard take the next call of every channel at once.
    static void ForgetGuards() {
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        slots->sApiInvokedTimeCache.clear();
    }
};

TEST_F(ChannelAdapterTest, TheCarrierLoginAnswersAtTheNextPumpAndKeepsNothingItself) {
    OneClickLogin::BootstrapInit();
    auto* oneClick = dynamic_cast<OneClickLogin*>(Vyn::Login::Proxy::P(Platform::OneClickLogin));
    ASSERT_NE(oneClick, nullptr);
    auto parameter = ParameterOf(Platform::OneClickLogin);
    parameter->AppKey = "carrier-key";
    parameter->InitSuccess = true;
    SDKAuthImplement::StoreInitParameter(Platform::OneClickLogin, parameter);
    struct Case {
        std::int32_t code;
        std::string token;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {2003, "", "2|user canceled|"},
        {2001, "", "2|login failed|"},
        {2000, "carrier-t", "1||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VynLogin::Configure([&](auto& s) {
            s.oneClickLoginCode = c.code;
            s.oneClickToken = c.token;
        });
        oneClick->Login(Channel(), false, "");
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(TakeAnswers(), std::vector<std::string>{c.answer});
    }
    EXPECT_EQ(oneClick->mUserId, "AUTH_BY_ONE_CLICK");
    EXPECT_EQ(oneClick->mToken, R"({"one_click_login_token":"carrier-t"})");
    EXPECT_EQ(Kept::Get(OneClickLogin::PREFS_LAST_ONE_CLICK_PASSWORD), "");
    EXPECT_FALSE(logs().Contains("carrier-t")) << "the carrier token stays out of the log";

    // Kept credentials answer at the next pump without the Android side.
    SDKAuth::SetAuthAccountInfo(R"({"account_name":"line:1","phone_password":"pp"})");
    oneClick->NotifyAuthorizeSucceed();
    EXPECT_EQ(Kept::Get(OneClickLogin::PREFS_LAST_ONE_CLICK_PASSWORD), "") << "no phone account";
    SDKAuth::SetAuthAccountInfo(R"({"account_name":"phone:13900002222","phone_password":"pp"})");
    oneClick->NotifyAuthorizeSucceed();
    EXPECT_EQ(OneClickLogin::GetOneClickLoginAddressSaved("none"), "13900002222");
    EXPECT_TRUE(OneClickLogin::IsOneClickLoginPasswordSaved());
    const std::size_t calls = VynLogin::Calls().size();
    oneClick->Login(Channel(), false, "");
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|Already login.|null"});
    EXPECT_EQ(VynLogin::Calls().size(), calls);

    // A refresh without the parameter still loads the kept credentials.
    oneClick->mUserId.clear();
    SDKAuthImplement::StoreInitParameter(Platform::OneClickLogin, nullptr);
    oneClick->RefreshAccessToken(Channel(), false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2|One click login refresh token, config is empty.|null"});
    EXPECT_EQ(oneClick->mUserId, "13900002222");
    oneClick->Logout(Channel());
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1||null"});
    EXPECT_FALSE(OneClickLogin::IsOneClickLoginPasswordSaved());
}

TEST_F(ChannelAdapterTest, TheCarrierPageSettingsTakeTheProductNameAndTheAppKeyOnlyWhenAbsent) {
    OneClickLogin::BootstrapInit();
    auto* oneClick = Vyn::Login::Proxy::P(Platform::OneClickLogin);
    struct Case {
        std::optional<std::map<std::string, Host::Any>> args;
        std::string json;
    };
    const std::vector<Case> cases = {
        {std::nullopt, R"({"alertTitle":"brask","authKey":"carrier-key"})"},
        {std::map<std::string, Host::Any>{{"alertTitle", std::string()}, {"privacyDefaultChecked", true}},
         R"({"alertTitle":"","privacyDefaultChecked":true,"authKey":"carrier-key"})"},
        {std::map<std::string, Host::Any>{{"authKey", std::string("own-key")}},
         R"({"authKey":"own-key","alertTitle":"brask"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto parameter = ParameterOf(Platform::OneClickLogin);
        parameter->AppKey = "carrier-key";
        parameter->Args = c.args;
        SDKAuthImplement::StoreInitParameter(Platform::OneClickLogin, parameter);
        oneClick->Init(Channel(), std::nullopt, std::nullopt, false);
        EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|success|"});
        EXPECT_EQ(InitCall(), c.json);
    }
    auto parameter = ParameterOf(Platform::OneClickLogin);
    SDKAuthImplement::StoreInitParameter(Platform::OneClickLogin, parameter);
    oneClick->Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2|One click login init fail, app key is empty.|null"});

    Vyn::OneClickLoginArgs args;
    args.SetLoginButtonText(std::nullopt).SetPrivacyDefaultChecked(true);
    EXPECT_EQ(args.GetLoginButtonText(), "");
    EXPECT_EQ(args.GetSloganText(), std::nullopt);
    EXPECT_TRUE(args.IsPrivacyDefaultChecked());

    // The page's queries through the facade.
    EXPECT_TRUE(SDKAuth::IsInsertedSimCard());
    EXPECT_EQ(SDKAuth::GetCurrentCarrierName(), "Test Carrier");
    EXPECT_EQ(SDKAuth::GetCurrentMobileNetworkName(), "4G");
    std::vector<std::string> got;
    SDKAuth::VerifySelfNumberToken(3000, [&got](ResultCode code, const std::string& msg, const Host::Any&) {
        got.push_back(Host::Format("{0}|{1}", static_cast<int>(code), msg));
    });
    EXPECT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"1|verified"});
}

TEST_F(ChannelAdapterTest, TheWechatExchangeAndRefreshKeepTokensOnlyFromUsableReplies) {
    WechatLoginProxy::BootstrapInit();
    auto* wechat = dynamic_cast<WechatLoginProxy*>(Vyn::Login::Proxy::P(Platform::OpenWeixin));
    ASSERT_NE(wechat, nullptr);
    auto parameter = ParameterOf(Platform::OpenWeixin);
    parameter->AppId = "wx-app&x=1";
    SDKAuthImplement::StoreInitParameter(Platform::OpenWeixin, parameter);

    // Nothing kept: no request.
    wechat->RefreshAccessToken(Channel(), false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2|refreshToken is empty|"});
    EXPECT_TRUE(Server("wechat").Requests().empty());

    wechat->Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|success|"});
    // An open id of one character: the three values are kept, the answer is Error.
    set_->ScriptWechatCode("code-1", {"x", "wat-1", "wrt-1"});
    VynLogin::Configure([](auto& s) { s.wechatAuthCode = "code-1"; });
    wechat->Login(Channel(), false, "");
    std::string got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("2|success|{", 0), 0u) << got;
    EXPECT_EQ(Kept::Get(WechatLoginProxy::VYN_WX_OPENID), "x");
    EXPECT_EQ(Kept::Get(WechatLoginProxy::VYN_WX_REFRESHTOKEN), "wrt-1");
    EXPECT_EQ(wechat->mToken, "wat-1");
    // No "ext_info": Error with the message and the body.
    set_->ScriptWechatCode("code-2", {"wx-open-2", "wat-2", "wrt-2", std::string()});
    VynLogin::Configure([](auto& s) { s.wechatAuthCode = "code-2"; });
    wechat->Login(Channel(), false, "");
    got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("2|success|{", 0), 0u) << got;
    EXPECT_EQ(Kept::Get(WechatLoginProxy::VYN_WX_REFRESHTOKEN), "wrt-1");
    EXPECT_FALSE(logs().Contains("wat-1"));
    EXPECT_FALSE(logs().Contains("code-1"));

    // A refresh token WeChat does not know: its error reply carries no tokens, the old ones stay.
    WechatLoginProxy::SaveWechatData("wat-1", "wrt-gone&grant_type=x", "x");
    wechat->RefreshAccessToken(Channel(), false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2||"});
    EXPECT_EQ(Kept::Get(WechatLoginProxy::VYN_WX_REFRESHTOKEN), "wrt-gone&grant_type=x");
    // The query's values go percent-encoded: each stays one value.
    const auto request = Server("wechat").Requests("/sns/oauth2/refresh_token").at(0);
    EXPECT_EQ(request.Query("appid"), "wx-app&x=1");
    EXPECT_EQ(request.Query("refresh_token"), "wrt-gone&grant_type=x");
    EXPECT_EQ(request.Query("grant_type"), "refresh_token");
    EXPECT_FALSE(request.Query("x"));

    // A reply that is no JSON reads as one without tokens.
    Server("wechat").Answer("/sns/oauth2/refresh_token", {200, "<html>not json</html>", "text/html"});
    wechat->RefreshAccessToken(Channel(), false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2||"});
    EXPECT_EQ(Kept::Get(WechatLoginProxy::VYN_WX_REFRESHTOKEN), "wrt-gone&grant_type=x");
    Server("wechat").ClearScripts();

    // A good code, then a refresh that renews the tokens; after logout nothing is kept.
    VynLogin::Configure([](auto& s) { s.wechatAuthCode = "code-3"; });
    wechat->Login(Channel(), false, "");
    EXPECT_EQ(TakeAnswers().at(0).rfind("1|success|", 0), 0u);
    EXPECT_EQ(wechat->mUserId, "wx-open-code-3");
    const std::string first = wechat->mToken;
    wechat->RefreshAccessToken(Channel(), false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|success|"});
    EXPECT_NE(wechat->mToken, first);
    EXPECT_EQ(wechat->mUserId, "wx-open-code-3");
    wechat->Logout(Channel());
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|success|"});
    wechat->RefreshAccessToken(Channel(), false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2|refreshToken is empty|"});
    EXPECT_TRUE(SDKAuth::IsWechatAppInstalled());
}

TEST_F(ChannelAdapterTest, AWechatLoginThroughTheRoadThenASilentStartRenewsAtWechat) {
    auto parameter = ParameterOf(Platform::OpenWeixin);
    parameter->AppId = "wx-app";
    SDKAuth::InitAndLoginV3(parameter, Record(), false);
    EXPECT_EQ(TakeAnswers().at(0).rfind("0|", 0), 0u);
    EXPECT_EQ(Vyn::V3SDKManager::Instance()->LastLoginPalform(), "OpenWeixin");
    const auto exchange = Auth().Requests("/authorize");
    ASSERT_GE(exchange.size(), 2u);
    EXPECT_EQ(Host::Testing::Services::FieldValue(exchange[0].form, "user"), "openweixin:AUTH_BY_CODE");
    EXPECT_EQ(Host::Testing::Services::FieldValue(exchange.back().form, "user"), "openweixin:wx-open-wechat-auth-code");
    // The account has a character by now (the silent start checks for one).
    GiveTheAccountACharacter();

    // A later start without the account's refresh token: the kept WeChat refresh token renews the
    // WeChat tokens, and the account is authorized with them; WeChat's app is not opened again.
    RestartHost();
    StartClient();
    UseWechatHost();
    Vyn::V3SDKManager::Instance()->isInit = true;
    Vyn::V3SDKManager::Instance()->SetRefreshToken("");
    const std::size_t logins = Auth().Requests("/authorize").size();
    ForgetGuards();
    SDKAuth::InitAndLoginV3(parameter, Record(), false);
    EXPECT_EQ(TakeAnswers().at(0).rfind("0|", 0), 0u);
    EXPECT_EQ(Server("wechat").Requests("/sns/oauth2/refresh_token").size(), 1u);
    const auto after = Auth().Requests("/authorize");
    ASSERT_EQ(after.size(), logins + 1);
    EXPECT_EQ(Host::Testing::Services::FieldValue(after.back().form, "user"), "openweixin:wx-open-wechat-auth-code");
}

}  // namespace
