// The Android channel login against the channel SDK stand-ins and the loopback services: where a
// login's credentials go, the domestic refresh of the screens' last login, the channel settings,
// the domestic screens' phone codes and phone-code logins and account switch, and the NineGame and
// one-click hand-offs.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/Bridge.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/Login/AndroidLoginProxy.h"
#include "services/Runtime/Auth/Login/HmsLoginProxy.h"
#include "services/Runtime/Auth/ReflectionUtils.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Platform::Android::VynChannel;
using Platform::Android::VynLoginUser;
using Vyn::AndroidLoginProxy;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;

class AndroidLoginTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        Vyn::V3SDKManager::Instance()->isInit = true;
        VynChannel::InstallVynSdk();
        VynChannel::InstallInternalSdk();
        AndroidLoginProxy::BootstrapInit();
        android = AndroidLoginProxy::Instance();
        ASSERT_NE(android, nullptr);
    }
    // Records a channel answer as "code|message|data".
    Vyn::SDKLogin::LoginCallBack Channel() {
        // Captures the fixture, so the callback must not be called after the test ends. A text is
        // shown as it is, another kind of value as "?", and no value as "null". An empty text and
        // no value therefore stay apart: "1|login success|" against "2|no channel|null".
        return [this](ResultCode code, const std::string& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            answers.push_back(Host::Format("{0}|{1}|{2}", static_cast<int>(code), message,
                                           text ? *text : std::string(data.has_value() ? "?" : "null")));
        };
    }
    static void UseChannel(const std::string& ccn) {
        VynChannel::Configure([&](auto& s) { s.ccn = ccn; });
    }
    // The Android init parameter the public init-and-login would have stored.
    static void StoreAndroidParameter() {
        // The phone-code entries and the account switch read this stored parameter; without it the
        // screens are told of a failure.
        auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-android");
        parameter->Platform = Platform::Android;
        parameter->Account = "udid-android@g1";
        parameter->Password = kGuestPassword;
        SDKAuthImplement::StoreInitParameter(Platform::Android, parameter);
    }
    // Lets the entries' call guard take the next call of every channel at once.
    static void ForgetGuards() {
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        // Held until the function returns, so the cache is emptied under its own lock.
        std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
        slots->sApiInvokedTimeCache.clear();
    }
    // Compares the whole recorded line, arguments included; CalledStarting is for lines whose end
    // a test does not fix.
    static bool Called(const std::string& line) {
        for (const std::string& call : VynChannel::Calls())
            if (call == line) return true;
        return false;
    }
    static bool CalledStarting(const std::string& start) {
        for (const std::string& call : VynChannel::Calls())
            if (call.rfind(start, 0) == 0) return true;
        return false;
    }
    // Keeps only what the player would notice, notifications and toasts, in recorded order, so
    // tests can compare their sequence. Installing the internal SDK again starts an empty record,
    // which the tests use to separate their steps.
    static std::vector<std::string> ScreenCalls() {
        std::vector<std::string> got;
        for (const std::string& call : VynChannel::Calls())
            if (call.rfind("notify", 0) == 0 || call.rfind("showToast", 0) == 0) got.push_back(call);
        return got;
    }

    // Taken from Instance() in SetUp and not owned here.
    AndroidLoginProxy* android = nullptr;
};

TEST_F(AndroidLoginTest, ALoginPutsTheCredentialsOnTheChannelItReports) {
    // Registers the HuaweiHms adapter, which the loop below looks up and dereferences.
    Vyn::HmsLoginProxy::BootstrapInit();
    struct Case {
        const char* ccn;
        std::optional<std::string> loginType;
        Platform holder;  // Unknown: no adapter changes
        bool noProxyLine;
    };
    // On huawei, "Default", a missing type and an unknown name all fall back to the channel's own
    // adapter. mi has none, so the Android adapter takes the credentials and a log line says so. A
    // number is read as a platform: "4" selects HuaweiHms even on mi. "Phone" is recognised but
    // fills neither adapter.
    const Case cases[] = {
        {"huawei", "Default", Platform::HuaweiHms, false},
        {"huawei", std::nullopt, Platform::HuaweiHms, false},
        {"huawei", "no such type", Platform::HuaweiHms, false},
        {"mi", "Default", Platform::Android, true},
        {"mi", "4", Platform::HuaweiHms, false},
        {"huawei", "Phone", Platform::Unknown, false},
    };
    int n = 0;
    // Checked before the first row, so the line found later must come from one of the logins.
    EXPECT_FALSE(logs().Contains("Proxies has no"));
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::Format("{0} {1}", c.ccn, c.loginType.value_or("null")));
        UseChannel(c.ccn);
        // Both adapters are emptied, so credentials left by an earlier row cannot pass for this
        // row's.
        for (Platform p : {Platform::HuaweiHms, Platform::Android}) {
            Vyn::Login::Proxy::P(p)->mToken.clear();
            Vyn::Login::Proxy::P(p)->mUserId.clear();
        }
        // Counts up here and reuses n for the user id, so each row has its own matching pair, such
        // as token-1 and uid-1.
        const std::string token = "token-" + std::to_string(++n);
        android->Login(Channel(), false, "");
        // The login has only registered its listener so far; this notification is what produces
        // the answer.
        ASSERT_TRUE(VynChannel::Notify("Login", "onSuccess",
                                       {VynChannel::LoginUser({c.loginType, token, "uid-" + std::to_string(n)})}));
        // The answer carries the token in every row, even for Phone, where no adapter keeps it.
        EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|login success|" + token});
        for (Platform p : {Platform::HuaweiHms, Platform::Android}) {
            const auto* adapter = Vyn::Login::Proxy::P(p);
            // Unknown equals neither platform of this loop, so for the Phone row both adapters are
            // expected to be empty.
            EXPECT_EQ(adapter->mToken, p == c.holder ? token : "") << Host::ToString(p);
            EXPECT_EQ(adapter->mUserId, p == c.holder ? "uid-" + std::to_string(n) : "") << Host::ToString(p);
        }
        if (c.noProxyLine) {
            EXPECT_TRUE(logs().Contains("Proxies has no XiaoMi"));
        }
    }
    // The SDK's failure and cancel.
    android->Login(Channel(), false, "");
    ASSERT_TRUE(VynChannel::Notify("Login", "onFailed", {std::string("network")}));
    // The SDK's text is added to the message, and the data is an empty text, not a missing value.
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2|login fail message: network|"});
    android->Login(Channel(), false, "");
    ASSERT_TRUE(VynChannel::Notify("Login", "onCancel"));
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"9|login cancel|"});
    // A user info object that throws reads as no texts: the channel's platform, an empty token.
    ::Platform::Android::Bridge::Throw(::Platform::Android::kLoginUserInfoClass, "getToken",
                                       "java.lang.IllegalStateException", "gone");
    UseChannel("huawei");
    android->Login(Channel(), false, "");
    ASSERT_TRUE(VynChannel::Notify("Login", "onSuccess", {VynChannel::LoginUser({"Default", "t", "u"})}));
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|login success|"});
}

TEST_F(AndroidLoginTest, TheDomesticRefreshRestoresTheScreensLastLoginAtTheNextPump) {
    UseChannel("internal");
    auto oneClick = AddChannel(Platform::OneClickLogin);
    // Only the number is stored, with no password, so the OneClickLogin row finds incomplete data
    // and fails.
    Vyn::Utils::ProtectedValues::Set(AndroidLoginProxy::PREFS_LAST_ONE_CLICK_ADDRESS, "13900001111");
    struct Case {
        std::string cached;
        std::string answer;
        bool extraInfo;
        bool listener;
    };
    // "10" is answered in the name of Line, so a number and a name select the same platform. A
    // text that names no platform and an empty one end earlier, before the login listener is
    // registered. Only the OneClickLogin row hands the SDK extra info.
    const std::vector<Case> cases = {
        {"Line", "2|RefreshAccessToken don't support Line|null", false, true},
        {"10", "2|RefreshAccessToken don't support Line|null", false, true},
        {"OneClickLogin", "2|Not Exit Local one click login data|null", true, true},
        {"not a platform", "2|has no getLastAccountInfo|null", false, false},
        {"", "2|internal has no login cache|null", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cached);
        // Installing both SDKs again gives each row an empty call record; otherwise a listener
        // registered in an earlier row would satisfy the checks.
        VynChannel::InstallInternalSdk();
        VynChannel::InstallVynSdk();
        // Comes after the installs and names the channel again, so a row does not depend on which
        // settings an install leaves behind.
        VynChannel::Configure([&](auto& s) {
            s.ccn = "internal";
            s.lastAccountInfo = c.cached;
        });
        android->RefreshAccessToken(Channel(), false);
        EXPECT_TRUE(answers.empty()) << "never inside the call";
        EXPECT_EQ(TakeAnswers(), std::vector<std::string>{c.answer});
        EXPECT_EQ(CalledStarting("SetLoginExtraInfo"), c.extraInfo);
        EXPECT_EQ(Called("setLoginListener"), c.listener);
        // These two calls are expected in every row, including those without a usable last login.
        EXPECT_TRUE(Called("setShowTouristLogin false"));
        EXPECT_TRUE(Called("setVerifyCodeListener"));
    }
    // The failed one-click row still put the stored number on the adapter; the token stays empty
    // because there was no password.
    EXPECT_EQ(oneClick->mUserId, "13900001111");
    EXPECT_EQ(oneClick->mToken, "");
    EXPECT_FALSE(logs().Contains("13900001111")) << "the number shows masked";

    // Kept one-click credentials answer OK.
    AndroidLoginProxy::SaveOneClickLoginInfo("13900001111", "pw-1");
    VynChannel::Configure([](auto& s) { s.lastAccountInfo = "OneClickLogin"; });
    android->RefreshAccessToken(Channel(), false);
    // The password is kept wrapped in JSON, and the refresh hands out that same text as its data.
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{R"(1|Token refreshed.|{"password":"pw-1"})"});
    EXPECT_EQ(VynChannel::Settings().loginExtraInfo, R"({"login_type":"OneClickLogin"})");
}

TEST_F(AndroidLoginTest, TheChannelSettingsAreReadAtInit) {
    EXPECT_FALSE(AndroidLoginProxy::IsNeedCertification());
    EXPECT_FALSE(AndroidLoginProxy::IsNeedCheckPhone());
    struct Case {
        const char* value;
        bool on;
    };
    // Only "true" counts, in upper or lower case; "yes" is off. The order on, off, on makes every
    // row change the value, so a setting left from the row before would be noticed.
    for (const Case& c : {Case{"TRUE", true}, Case{"yes", false}, Case{"true", true}}) {
        SCOPED_TRACE(c.value);
        Vyn::SDKAuthParameterTool::SetFirstLoadValue("check_real_name", c.value);
        Vyn::SDKAuthParameterTool::SetFirstLoadValue("check_phone_bind", c.value);
        // The two settings take effect at this call, so they are written before it.
        android->Init(Channel(), std::nullopt, std::nullopt, false);
        EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"1|Login init succeed.|null"});
        EXPECT_EQ(AndroidLoginProxy::IsNeedCertification(), c.on);
        EXPECT_EQ(AndroidLoginProxy::IsNeedCheckPhone(), c.on);
    }
    // The SDK's failure text becomes the message, with code 2 and no data.
    VynChannel::Configure([](auto& s) { s.loginInitFailure = "no channel"; });
    android->Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2|no channel|null"});
}

TEST_F(AndroidLoginTest, TheScreensPhoneCodesAndPhoneCodeLoginsAnswerThroughNotificationsAndToasts) {
    // Before the Android init parameter exists the screens hear of the failure.
    android->OnGetVerifyCode("13800001234");
    android->OnPhoneCodeVerify("13800001234", "135790");
    // Nothing is pumped before this check: without the stored parameter both entries report inside
    // the call. A failed code request gives one notification, a failed login a notification and
    // then a toast.
    EXPECT_EQ(ScreenCalls(),
              (std::vector<std::string>{"notifyGetPhoneCodeResult false 获取验证码失败，请稍后重试~",
                                        "notifyPhoneCodeLoginFailed", "showToast 登录失败，请稍后重试"}));
    EXPECT_TRUE(logs().Contains("Android init parameter is not stored."));

    StoreAndroidParameter();
    // Starts an empty record, so the failures above do not satisfy the wait below.
    VynChannel::InstallInternalSdk();
    // 5020 is given its own text about the limit, not the general "try again later" one shown
    // before.
    Auth().Answer("/sms/verification/code", {200, R"({"error_code":5020,"error_msg":"limit"})"});
    ForgetGuards();
    android->OnGetVerifyCode("13800001234");
    EXPECT_TRUE(PumpUntil([] { return !ScreenCalls().empty(); }));
    EXPECT_EQ(ScreenCalls(), std::vector<std::string>{"notifyGetPhoneCodeResult false 获取验证码已达上限，请稍后重试"});
    // From here on the service's own behaviour answers, which the cases below need for sending and
    // checking codes.
    Auth().ClearScripts();

    // A number that was sent no code (5005), then a wrong code (5006), then the right one.
    struct Case {
        // When false, the code is tried for a number that has not been sent one.
        bool sendFirst;
        std::string code;
        std::vector<std::string> screens;
    };
    const std::vector<Case> cases = {
        {false, "135790", {"notifyPhoneCodeLoginFailed", "showToast 登录失败，请稍后重试"}},
        {true, "000000", {"notifyPhoneCodeLoginFailed", "showToast 登录失败，请输入正确的验证码"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VynChannel::InstallInternalSdk();
        ForgetGuards();
        if (c.sendFirst) {
            android->OnGetVerifyCode("13800001234");
            EXPECT_TRUE(PumpUntil([] { return !ScreenCalls().empty(); }));
            EXPECT_EQ(ScreenCalls(), std::vector<std::string>{"notifyGetPhoneCodeResult true 获取验证码成功"});
            // Drops the notification about the sent code, so that the comparison below sees only
            // what the login attempt caused.
            VynChannel::InstallInternalSdk();
            ForgetGuards();
        }
        android->OnPhoneCodeVerify("13800001234", c.code);
        // A failed login shows two things, and waiting for just one could compare the list before
        // the toast is in it.
        EXPECT_TRUE(PumpUntil([] { return ScreenCalls().size() >= 2; }));
        EXPECT_EQ(ScreenCalls(), c.screens);
    }
    VynChannel::InstallInternalSdk();
    ForgetGuards();
    // Uses the code sent in the loop's second row, so this step depends on that row having run;
    // the wrong attempt did not use the code up.
    android->OnPhoneCodeVerify("13800001234", "135790");
    EXPECT_TRUE(PumpUntil([] { return !ScreenCalls().empty(); }));
    const auto screens = ScreenCalls();
    // Success brings no toast, and the size has to be certain before the first element is read.
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].rfind("notifyPhoneCodeLoginSuccess", 0), 0u) << screens[0];
    // The number shows masked; the code never.
    EXPECT_TRUE(logs().Contains("phoneCodeVerify p: ***1234"));
    EXPECT_TRUE(logs().Contains("getVerifyCode pn: ***1234"));
    // Goes through every line that names either operation, so the full number may not appear in
    // any of them, whichever step wrote it.
    for (const std::string& line : logs().Messages()) {
        if (line.find("getVerifyCode") != std::string::npos || line.find("phoneCodeVerify") != std::string::npos) {
            EXPECT_EQ(line.find("13800001234"), std::string::npos) << line;
        }
    }
}

TEST_F(AndroidLoginTest, TheAuthorizedAccountIsHandedToTheSdkAndTheOneClickStore) {
    struct Case {
        const char* name;
        const char* uid;
    };
    // Only a ninegame account hands its id to the SDK: "ninegame:42" gives "42". The phone account
    // comes second on purpose of order: its empty uid has to replace the 42 set just before.
    for (const Case& c : {Case{"ninegame:42", "42"}, Case{"phone:13800001234", ""}}) {
        // Doubled braces stand for single ones in the format, so the result is
        // {"account_name":"ninegame:42"}.
        Vyn::SDKAuth::SetAuthAccountInfo(Host::Format(R"({{"account_name":"{0}"}})", c.name));
        // The method is found by its class and method names as text, so renaming either one means
        // changing these strings too.
        Vyn::Utils::ReflectionUtils::GetInstance().ExecuteReflection(android, "Vyn.AndroidLoginProxy",
                                                                     "NotifyNineGameAuthorizeSucceed");
        EXPECT_EQ(VynChannel::Uid(), c.uid) << c.name;
    }

    auto oneClick = AddChannel(Platform::OneClickLogin);
    // A password of only blanks counts as none, and then the number is not kept either.
    AndroidLoginProxy::SaveOneClickLoginInfo("13800001234", " ");
    EXPECT_EQ(Vyn::Utils::ProtectedValues::Get(AndroidLoginProxy::PREFS_LAST_ONE_CLICK_ADDRESS), "");
    EXPECT_EQ(oneClick->mUserId, "") << "unchanged";
    Vyn::SDKAuth::SetAuthAccountInfo(R"({"account_name":"phone:13800001234","phone_password":"pp"})");
    // Takes the number from behind "phone:" and the password from phone_password, then stores the
    // password as JSON and gives the number to the registered one-click adapter.
    AndroidLoginProxy::NotifyOneClickAuthorizeSucceed();
    EXPECT_EQ(Vyn::Utils::ProtectedValues::Get(AndroidLoginProxy::PREFS_LAST_ONE_CLICK_PASSWORD),
              R"({"password":"pp"})");
    EXPECT_EQ(oneClick->mUserId, "13800001234");

    // The channel offers no profile: never an answer.
    android->GetUserInfoWithThirdChannel(Channel(), Host::Any{});
    // The proxy can answer at a later pump, as the refresh does, so an unwanted answer gets
    // several chances to appear.
    for (int i = 0; i < 5; ++i) Pump();
    EXPECT_TRUE(answers.empty());
}

TEST_F(AndroidLoginTest, APhoneCodeLoginFromTheDomesticScreensThenASilentStartOnTheKeptCredentials) {
    // Builds a new parameter for each of the two app runs, so the second does not inherit changes
    // made to the first.
    const auto androidParameter = [] {
        auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-android");
        parameter->Platform = Platform::Android;
        parameter->Account = "udid-android@g1";
        parameter->Password = kGuestPassword;
        return parameter;
    };
    UseChannel("internal");
    ForgetGuards();
    // This login stays open over the next steps: its answer arrives only when the SDK reports
    // success further down.
    Vyn::SDKAuth::InitAndLoginV3(androidParameter(), Record(), false);
    // The screens have no last login: the SDK's login screens open and wait for the player.
    EXPECT_TRUE(PumpUntil([] { return Called("Login"); }));
    EXPECT_TRUE(Called("setVerifyCodeListener"));
    EXPECT_TRUE(answers.empty());

    // A code for the number (a guest login gives the token it needs), then the code.
    ASSERT_TRUE(VynChannel::Notify("setVerifyCodeListener", "getVerifyCode", {std::string("13800005678")}));
    EXPECT_TRUE(PumpUntil([] { return CalledStarting("notifyGetPhoneCodeResult true"); }));
    // Counted at the service, so the notification above stands for one code that was really sent.
    EXPECT_EQ(set_->CodesSentTo("13800005678"), 1);
    // The guest login and the code request have just passed the guard, and the login by code must
    // not be held back by it.
    ForgetGuards();
    ASSERT_TRUE(VynChannel::Notify("setVerifyCodeListener", "phoneCodeVerify",
                                   {std::string("13800005678"), std::string("135790")}));
    EXPECT_TRUE(PumpUntil([] { return CalledStarting("notifyPhoneCodeLoginSuccess"); }));

    // The screens report the phone login to the SDK, which answers the waiting login: the road
    // authorizes the phone account.
    VynChannel::Configure([](auto& s) {
        s.loginExtraInfo = R"({"login_type":"Phone"})";
        s.lastAccountInfo = "Phone";
    });
    // The SDK reports only the type Phone, with an empty token and user id, so the credentials
    // must come from the phone-code login the proxy has kept.
    ASSERT_TRUE(VynChannel::Notify("Login", "onSuccess", {VynChannel::LoginUser({"Phone", "", ""})}));
    const std::string got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("0|", 0), 0u) << got;
    // The guest login for the code was authorized earlier, so the phone account's request is the
    // last one.
    EXPECT_EQ(Host::Testing::Services::FieldValue(Auth().Requests("/authorize").back().form, "user"),
              "phone:13800005678");

    // The screens ask for the channels bound to the account.
    ASSERT_TRUE(VynChannel::Notify("setAccountBindListener", "requestAccountBindRelation"));
    EXPECT_TRUE(PumpUntil([] { return CalledStarting("notifyAccountBindRelation"); }));
    EXPECT_TRUE(Called("notifyAccountBindRelation [Phone]"));

    // The account has a character by now (the silent start checks for one).
    GiveTheAccountACharacter();

    // The next app run logs in silently with the kept phone credentials: no code, no screens.
    RestartHost();
    StartClient();
    Vyn::V3SDKManager::Instance()->isInit = true;
    VynChannel::InstallVynSdk();
    VynChannel::InstallInternalSdk();
    // Stands for what the SDK itself remembers between two runs, which the new installs do not
    // carry over.
    VynChannel::Configure([](auto& s) {
        s.ccn = "internal";
        s.loginExtraInfo = R"({"login_type":"Phone"})";
        s.lastAccountInfo = "Phone";
    });
    // The first run already verified a code, so the silent start is judged by this count staying
    // the same.
    const std::size_t verified = Auth().Requests("/sms/verify/verification/code").size();
    ForgetGuards();
    Vyn::SDKAuth::InitAndLoginV3(androidParameter(), Record(), false);
    const std::string silent = TakeAnswers().at(0);
    EXPECT_EQ(silent.rfind("0|", 0), 0u) << silent;
    // The record is empty since the installs above, so a Login found here could only come from the
    // second run.
    EXPECT_FALSE(Called("Login"));
    EXPECT_TRUE(Called(R"(SetLoginExtraInfo {"login_type":"Phone"})"));
    EXPECT_EQ(Auth().Requests("/sms/verify/verification/code").size(), verified);
    EXPECT_EQ(Host::Testing::Services::FieldValue(Auth().Requests("/authorize").back().form, "user"),
              "phone:13800005678");
}

}  // namespace

namespace {

// The domestic screens' account switch: the screens' listener, registered by the domestic
// refresh, logs in again on the Android channel, and only a successful login answers the
// refresh's callback.
TEST_F(AndroidLoginTest, TheScreensAccountSwitchLogsInAgainAndAnswersOnlyASuccess) {
    UseChannel("internal");
    // The switch logs in again on the Android channel with this stored parameter.
    StoreAndroidParameter();
    VynChannel::Configure([](auto& s) { s.lastAccountInfo = ""; });
    // The refresh itself fails for lack of a last login, yet it leaves the switch listener
    // registered, together with this callback for later successes.
    android->RefreshAccessToken(Channel(), false);
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>{"2|internal has no login cache|null"});
    ASSERT_TRUE(Called("setSwitchAccountListener"));

    // Counts exact "Login" calls, since the record also holds calls whose names merely contain
    // that word.
    const auto logins = [] {
        int count = 0;
        for (const std::string& call : VynChannel::Calls()) count += call == "Login";
        return count;
    };
    // A switch whose login the player cancels: the road's failure reaches nobody.
    ForgetGuards();
    const int before = logins();
    ASSERT_TRUE(VynChannel::Notify("setSwitchAccountListener", "onSwitchAccount"));
    ASSERT_TRUE(PumpUntil([&] { return logins() == before + 1; }));
    ASSERT_TRUE(VynChannel::Notify("Login", "onCancel"));
    // A failure passed on by mistake could arrive at a later pump, so an empty list is trusted
    // only after twenty of them.
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_TRUE(answers.empty());

    // A switch to an account the services authorize but that has no character yet: dropped too.
    const auto switchTo = [&](const char* password) {
        ForgetGuards();
        const int started = logins();
        EXPECT_TRUE(VynChannel::Notify("setSwitchAccountListener", "onSwitchAccount"));
        // Waits until the new login has registered its listener, so the success that follows
        // answers this switch and not an earlier login.
        EXPECT_TRUE(PumpUntil([&] { return logins() == started + 1; }));
        EXPECT_TRUE(VynChannel::Notify("Login", "onSuccess", {VynChannel::LoginUser({"Default", password, "u-2"})}));
    };
    const std::size_t authorized = Auth().Requests("/authorize").size();
    switchTo("switched");
    // This attempt ends without an answer, so the log line is the only sign that it has got as far
    // as the character check.
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("Character list is empty!"); }));
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_TRUE(answers.empty());
    // Exactly one more request: the services did authorize the account, so it was dropped for
    // lacking a character and not before.
    EXPECT_EQ(Auth().Requests("/authorize").size(), authorized + 1);

    // The same account once it has a character: the login succeeds and the listener answers.
    GiveTheAccountACharacter();
    // The same password as before, so that the new character is the only difference between the
    // two attempts.
    switchTo("switched");
    const auto got = TakeAnswers();
    ASSERT_EQ(got.size(), 1u);
    // Code 1 is the channel's success, not the road's 0, because the answer goes to the callback
    // handed to RefreshAccessToken at the start of the test.
    EXPECT_EQ(got[0].rfind("1|login success|", 0), 0u) << got[0];
    EXPECT_GT(Auth().Requests("/authorize").size(), authorized + 1);
}

}  // namespace
