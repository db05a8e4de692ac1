// The global channels against their stand-ins: Huawei HMS (the composed user id, the token JSON,
// the init listener's exit calls, the status listeners it shares with WeChat), LINE (the channel
// id, the raw ID token, answers on the main thread after the SDK's own thread) and Mirelo (the app
// key, cancel and success).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/android/AndroidThread.h"
#include "platform/android/VynLogin.h"
#include "platform/sdk/Line.h"
#include "platform/sdk/SdkThread.h"
#include "services/Runtime/Auth/Login/HmsLoginProxy.h"
#include "services/Runtime/Auth/Login/LineLoginProxy.h"
#include "services/Runtime/Auth/Login/MireloLogin.h"
#include "services/Runtime/Auth/Login/WechatLoginProxy.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using ::Platform::Android::VynLogin;
using ::Platform::Line::LineStandIn;
using Vyn::SDKAuthImplement;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;

class GlobalChannelsTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        LineStandIn::Reset();
        Vyn::V3SDKManager::Instance()->isInit = true;
    }
    void TearDown() override {
        ::Platform::Sdk::SdkThread::WaitUntilIdle();
        LineStandIn::Reset();
        LoginServicesFixture::TearDown();
    }
    // Records an answer as "code|message", for example "OK|success", and adds "|text" only when
    // the data is a string that is not empty. The callback captures this, so it must not run after
    // TearDown.
    Vyn::SDKLogin::LoginCallBack Channel() {
        return [this](ResultCode code, const std::string& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            answers.push_back(Host::ToString(code) + "|" + message + (text && !text->empty() ? "|" + *text : ""));
        };
    }
    // Stores a parameter already marked as initialised and returns the same object. Tests set
    // AppId or AppKey through the returned pointer after storing, which works because the store
    // shares the object: the "A" set that way turns up in the HMS user id.
    std::shared_ptr<SDKAuthInitparameter> Stored(Platform platform) {
        auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
        parameter->Platform = platform;
        parameter->InitSuccess = true;
        SDKAuthImplement::StoreInitParameter(platform, parameter);
        return parameter;
    }
    template <typename T>
    T& Adapter(Platform platform) {
        // The adapter has to be registered before Proxy::P can find it. The cast to a reference
        // throws std::bad_cast if the platform is served by another class.
        T::BootstrapInit();
        return dynamic_cast<T&>(*Vyn::Login::Proxy::P(platform));
    }
    // Work of the SDK's and the Android thread done, the main-thread queue pumped.
    void Settle() {
        ::Platform::Sdk::SdkThread::WaitUntilIdle();
        // Pumping comes after the wait because the SDK thread's work puts its answers in the
        // main-thread queue; the other way round they would stay there.
        Pump();
    }
};

TEST_F(GlobalChannelsTest, HmsComposesItsUserIdAndTokenAndKeepsThemOutOfTheLog) {
    auto& hms = Adapter<Vyn::HmsLoginProxy>(Platform::HuaweiHms);
    Stored(Platform::HuaweiHms)->AppId = "A";
    // The first sign-in has neither an e-mail address nor an authorization code, only an ID token.
    VynLogin::Configure([](auto& s) { s.hmsAccount = {std::nullopt, "hms-id-token", std::nullopt}; });
    hms.Init(Channel(), std::nullopt, std::nullopt, false);
    hms.Login(Channel(), false, "");
    Settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|success", "OK|success"}));
    EXPECT_EQ(hms.mUserId, "_A");
    // A missing authorization code is written as null; the member itself stays in the JSON.
    EXPECT_EQ(hms.mToken, R"({"id_token":"hms-id-token","authorization_code":null})");
    answers.clear();

    VynLogin::Configure([](auto& s) { s.hmsAccount = {"p@example.com", "id-2", "code-2"}; });
    hms.Login(Channel(), false, "");
    Settle();
    EXPECT_EQ(hms.mUserId, "p@example.com_A");
    EXPECT_EQ(hms.mToken, R"({"id_token":"id-2","authorization_code":"code-2"})");
    // Zero means success and other codes failure: here init and sign-in fail while the sign-out
    // succeeds.
    VynLogin::Configure([](auto& s) {
        s.hmsInitCode = 7;
        s.hmsLoginCode = 8;
        s.hmsLogoutCode = 0;
    });
    hms.Init(Channel(), std::nullopt, std::nullopt, false);
    hms.Login(Channel(), false, "");
    hms.Logout(Channel());
    hms.RefreshAccessToken(Channel(), false);
    Settle();
    // Four calls lead to five answers. The refusal of the refresh comes second although it was
    // requested last, ahead of the results of init, sign-in and sign-out, which keep their call
    // order.
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|success", "Error|Not support refresh token.", "Error|init failed",
                                                 "Error|sign-in failed", "OK|success"}));
    EXPECT_EQ(hms.mUserId, "p@example.com_A") << "a failed sign-in or a sign-out keeps the ids";
    // Both parts of the token JSON are searched for one by one, so logging either of them alone is
    // caught too.
    for (const char* secret : {"hms-id-token", "id-2", "code-2"}) EXPECT_FALSE(logs().Contains(secret)) << secret;
    const auto calls = VynLogin::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "initialize login"), calls.end());
}

// The status listeners of HMS and WeChat share one handler but read their arguments by their own
// rules: HMS answers arguments of other types as the wrong-types error, WeChat reads each argument
// alone (a code of another type -1, a message of another type "").
TEST_F(GlobalChannelsTest, TheHmsAndWechatStatusListenersReadTheirArgumentsByTheirOwnRules) {
    using ::Platform::Android::Value;
    auto& hmsAdapter = Adapter<Vyn::HmsLoginProxy>(Platform::HuaweiHms);
    auto& wechatAdapter = Adapter<Vyn::WechatLoginProxy>(Platform::OpenWeixin);
    Stored(Platform::OpenWeixin)->AppId = "wx-app";
    // These calls hand over the callbacks that the listeners answer later in the loop. Their own
    // answers are of no interest here and are cleared below.
    hmsAdapter.Init(Channel(), std::nullopt, std::nullopt, false);
    hmsAdapter.Logout(Channel());
    wechatAdapter.Init(Channel(), std::nullopt, std::nullopt, false);
    Settle();
    answers.clear();
    const std::string wrong = "the listener's arguments are of the wrong type";
    // The listener, its method, the arguments, the logged " code: ..." and the answer.
    struct Case {
        const char* listener;
        const char* method;
        std::vector<Value> args;
        std::string logged;
        std::string answer;
    };
    // The cases store these very pointers, which is why the loop can tell the listeners apart by
    // comparing pointers and not text.
    const char* hms = "HmsAuthListener";
    const char* wechat = "WechatAuthListener";
    // The same kind of slip ends differently: with the text "0" as code, HMS drops the message for
    // the wrong-types error, while WeChat turns the code into -1 and keeps "half". For HMS an
    // empty Value as message is no wrong type but an empty message, so code 0 still gives OK.
    // WeChat's {7, 5} keeps code 7 and loses only the message.
    const Case cases[] = {
        {hms, "onInitCallBack", {0, std::string("ready")}, "code: 0, message: ready", "OK|ready"},
        {hms, "onInitCallBack", {std::string("0"), 5}, "code: -1, message: " + wrong, "Error|" + wrong},
        {hms, "onLogoutCallBack", {3, std::string("gone")}, "code: 3, message: gone", "Error|gone"},
        {hms, "onLogoutCallBack", {0, Value{}}, "code: 0, message: ", "OK|"},
        {wechat, "onInitCallBack", {0, std::string("ready")}, "code: 0, message: ready", "OK|ready"},
        {wechat, "onInitCallBack", {std::string("0"), std::string("half")}, "code: -1, message: half", "Error|half"},
        {wechat, "onInitCallBack", {7, 5}, "code: 7, message: ", "Error|"},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(c.listener) + " " + c.method + " " + c.logged;
        SCOPED_TRACE(line);
        // Cleared for each case, so the line found below was written by this notification and not
        // by an earlier one.
        logs().Clear();
        // The listener to notify is found by its SDK class name, which is not the listener name
        // that appears in the log.
        const char* className =
            c.listener == hms ? ::Platform::Android::kHmsSdkClass : Vyn::WechatLoginProxy::kAndroidClass;
        ASSERT_TRUE(VynLogin::Notify(className, c.method, c.args));
        ::Platform::Android::AndroidThread::WaitUntilIdle();
        EXPECT_TRUE(answers.empty()) << "answered before the main-thread queue ran";
        Settle();
        EXPECT_TRUE(logs().Contains(line));
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        answers.clear();
    }
}

TEST_F(GlobalChannelsTest, HmsInitSdkCallsTheExitCallbackAtTheNextPump) {
    // Fetched for its side effect: Adapter registers the HMS adapter that InitSDK needs. The
    // reference itself is not used.
    auto& hms = Adapter<Vyn::HmsLoginProxy>(Platform::HuaweiHms);
    std::vector<std::string> exits;
    // The callback outlives the InitSDK call and is used by three later notifications, so exits
    // must stay alive through the test.
    Vyn::SDKLogin::InitSDK(Platform::HuaweiHms, [&](ResultCode code, const std::string& message) {
        exits.push_back(Host::ToString(code) + "|" + message);
    });
    (void)hms;
    ASSERT_TRUE(VynLogin::Notify(::Platform::Android::kHmsInitListenerKey, "onMustUpdateExit", {}));
    ::Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(exits.empty()) << "the listener only queues its work";
    // Runs the main-thread queue directly, once, to show that a single pump is enough.
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_EQ(exits, (std::vector<std::string>{"MustUpdate|onMustUpdateExit"}));
    // Two notifications are queued before anything is pumped; the check below shows that they are
    // delivered in that order.
    VynLogin::Notify(::Platform::Android::kHmsInitListenerKey, "onAntiAddiction", {});
    VynLogin::Notify(::Platform::Android::kHmsInitListenerKey, "onRejectPrivacyAgreement", {});
    Settle();
    // Each listener method has its own result code, and the method's name is passed on as the
    // message.
    EXPECT_EQ(exits, (std::vector<std::string>{"MustUpdate|onMustUpdateExit", "AntiAddiction|onAntiAddiction",
                                               "RejectPrivacyProtocol|onRejectPrivacyAgreement"}));
}

TEST_F(GlobalChannelsTest, LineSetsUpWithTheAppKeyAndReadsTheRawIdToken) {
    auto parameter = std::make_shared<SDKAuthInitparameter>("udid-1");
    parameter->Platform = Platform::Line;
    parameter->AppKey = "K";
    std::vector<std::string> inits;
    // The result is checked without a pump in between, so the LINE set-up must answer before
    // InitV3 returns.
    SDKAuthImplement::InitV3(parameter, [&](auto code, const std::string& message, const Host::Any&) {
        inits.push_back(std::to_string(static_cast<int>(code)) + "|" + message);
    });
    EXPECT_EQ(inits, (std::vector<std::string>{"0|"}));
    // The AppKey reaches the SDK as its channel id. The trailing space belongs to the recorded
    // line.
    EXPECT_EQ(LineStandIn::Calls(), (std::vector<std::string>{"SetupSDK K "}));
    auto& line = dynamic_cast<Vyn::LineLoginProxy&>(*Vyn::Login::Proxy::P(Platform::Line));
    EXPECT_TRUE(line.isInit);

    struct Case {
        const char* raw;
        const char* token;
    };
    // The three forms an ID token can take: JSON with rawString yields that member, text that is
    // not JSON is used as it is, and JSON without rawString is also kept whole.
    const Case cases[] = {{R"({"rawString":"raw-1","header":{"alg":"RS256"}})", "raw-1"},
                          {"plain-token", "plain-token"},
                          {R"({"payload":{}})", R"({"payload":{}})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        LineStandIn::Configure([&](auto& s) { s.player.accessToken.IdTokenRaw = c.raw; });
        line.Login(Channel(), false, "");
        ::Platform::Sdk::SdkThread::WaitUntilIdle();
        // The SDK answered on its own thread; the ids are written with the answer, on the main thread.
        EXPECT_TRUE(answers.empty());
        Pump();
        // exchange empties the list while comparing it, so the next round starts from nothing.
        EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"OK|success"}));
        EXPECT_EQ(line.mToken, c.token);
        EXPECT_EQ(line.mUserId, "U-line-1");
        // Cleared so that the next round's check proves the login wrote the id again, and not that
        // the old one was left over.
        line.mUserId.clear();
    }
    // An ASSERT, because the following lines dereference the pointer.
    ASSERT_TRUE(line.UserInfo);
    EXPECT_EQ(line.UserInfo->UserName, "Line Player");
    EXPECT_EQ(line.UserInfo->RefreshToken, "line-refresh-token");
    // SDKLogin's static getters return the data of this login without the channel being named.
    EXPECT_EQ(Vyn::SDKLogin::ExpiresTime(), "2592000");
    EXPECT_EQ(Vyn::SDKLogin::UserName(), "Line Player");

    line.RefreshAccessToken(Channel(), false);
    EXPECT_TRUE(answers.empty()) << "answered after the call returned";
    Pump();
    EXPECT_EQ(std::exchange(answers, {}),
              (std::vector<std::string>{"Error|VynLog...Line...RefreshAccessToken not support"}));

    LineStandIn::Configure([](auto& s) { s.loginError = ::Platform::Line::Error{401, "denied"}; });
    line.Login(Channel(), false, "");
    line.Logout(Channel());
    Settle();
    // Of the SDK's error only the text "denied" reaches the caller, not the 401. The sign-out
    // answers OK with an empty message.
    EXPECT_EQ(answers, (std::vector<std::string>{"Error|denied", "OK|"}));
    // LINE holds no token after the failed sign-in and the sign-out, whereas HMS keeps its ids in
    // the same situation.
    EXPECT_TRUE(line.mToken.empty());
    // Entry 0 is the set-up, so entry 1 is the first login with its scopes.
    EXPECT_EQ(LineStandIn::Calls().at(1), "Login profile,openid");
}

TEST_F(GlobalChannelsTest, LineWithoutAChannelIdAndLogoutBeforeASetUp) {
    auto& line = Adapter<Vyn::LineLoginProxy>(Platform::Line);
    line.Logout(Channel());
    line.Init(Channel(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|None initialed.", "Error|Line SDK channelID is empty."}));
    EXPECT_TRUE(LineStandIn::Calls().empty());
}

TEST_F(GlobalChannelsTest, MireloNeedsAnAppKeyAndACancelKeepsTheIds) {
    auto& mirelo = Adapter<Vyn::MireloLogin>(Platform::Mirelo);
    // Called before any Init. The expectation below holds a single answer, Init's, so this login's
    // callback is not run.
    mirelo.Login(Channel(), false, "");
    // Stored without an AppKey on purpose; the parameter being present is not enough for Init.
    Stored(Platform::Mirelo);
    mirelo.Init(Channel(), std::nullopt, std::nullopt, false);
    Settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"Error|Mirelo Init error:AppKey is Null"}))
        << "no answer to a login before the class was reached";
    answers.clear();

    // Storing again replaces the parameter without a key; the key is then set through the shared
    // pointer before Init reads it.
    Stored(Platform::Mirelo)->AppKey = "mirelo-key";
    mirelo.Init(Channel(), std::nullopt, std::nullopt, false);
    mirelo.Login(Channel(), false, "");
    Settle();
    EXPECT_EQ(mirelo.mUserId, "mirelo-1");
    EXPECT_EQ(mirelo.mToken, "mirelo-token");
    // Code 1 is reported as Cancel. The changed user id is bait: if a cancelled login wrote its
    // ids, mUserId would become "other".
    VynLogin::Configure([](auto& s) {
        s.mireloLoginCode = 1;
        s.mireloUserId = "other";
    });
    mirelo.Login(Channel(), false, "");
    mirelo.RefreshAccessToken(Channel(), false);
    mirelo.Logout(Channel());
    Settle();
    // The first two answers belong to init and the successful login. The refused refresh then
    // overtakes the cancel, though the login was called before it.
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|success", "OK|success", "Error|Not support refresh token.",
                                                 "Cancel|canceled", "OK|success"}));
    EXPECT_EQ(mirelo.mUserId, "mirelo-1");
    EXPECT_EQ(mirelo.mToken, "mirelo-token");
    EXPECT_FALSE(logs().Contains("mirelo-token"));
    EXPECT_FALSE(logs().Contains("mirelo-key"));
}

}  // namespace
