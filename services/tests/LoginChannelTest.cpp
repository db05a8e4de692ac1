// The login dispatcher against the loopback collector: answers and key logs without an adapter,
// an adapter's answers passed on and its failures key-logged (but the expected refresh
// failures), one adapter per channel, the shared profile texts, and credentials kept out of the
// lines and key logs.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/RequestsFixture.h"

namespace {

using nlohmann::json;
using Vyn::SDKLogin;
using Vyn::Login::Platform;
using Vyn::Login::Proxy;
using Vyn::Login::ResultCode;

// An adapter that answers every operation with the code and message it is given, and records how
// it was reached.
class ScriptedAdapter : public Proxy {
public:
    // The platform given here is the channel under which Proxy::Register() files the adapter.
    explicit ScriptedAdapter(Platform platform) : Proxy(platform) {}
    std::string_view TypeName() const override { return "Vyn.ScriptedAdapter"; }
    // Answers before it returns, so a test can look at the result without pumping. The record
    // shows "-" for a missing config1: a call with bind-extension and debug off is noted as "Init
    // bind-extension release".
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>&, bool debugMode) override {
        calls.push_back("Init " + config1.value_or("-") + (debugMode ? " debug" : " release"));
        callBack(code, message, std::string("data"));
    }
    // Notes the force flag only when it is set, so Login(true, "isBind") becomes "Login force
    // isBind" and an unforced call has just its text.
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override {
        calls.push_back("Login " + std::string(force ? "force " : "") + pers);
        callBack(code, message, std::string("data"));
    }
    // Passes empty data, unlike Init and Login, so a recorded refresh answer ends in "?". It is
    // not noted in calls.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) override { callBack(code, message, {}); }
    // Static, so that the lookup can be tested without making or registering an adapter.
    static std::string Read(const Vyn::DictObject::Map* dict, const std::string& key) {
        return SafeGetString(dict, key);
    }
    // The code and message are read at the time of each call, so a test can change them between
    // two calls to script the next answer.
    ResultCode code = ResultCode::OK;
    std::string message = "fine";
    std::vector<std::string> calls;
};

// Prepares the loopback collector, signing key and log switches that a key log needs, and offers
// helpers to register adapters, collect key logs and record answers.
class LoginChannelTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        UseAppInfo();
        // The key log tests read from the collector, so set-up stops here if the services cannot
        // be started.
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::GlobalUtil::Slots()->sLogSecretKey.Set("test-signing-key");
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
    }
    // The caller keeps a share of the registered adapter, so changes it makes to code and message
    // afterwards take effect in the dispatcher's next call.
    std::shared_ptr<ScriptedAdapter> Add(Platform platform) {
        auto adapter = std::make_shared<ScriptedAdapter>(platform);
        EXPECT_TRUE(Proxy::Register(adapter));
        return adapter;
    }
    // The key logs the collector took once `count` of them arrived: "action code platform msg".
    // Each is an upload of its own, in flight beside the others, so they may come in any order.
    std::set<std::string> KeyLogs(std::size_t count) {
        // A set makes the comparison independent of the order of arrival. It also merges equal
        // texts, so count has to be the number of distinct key logs.
        std::set<std::string> seen;
        PumpUntil([&] {
            // Every round reads the collector's requests afresh, so the set is emptied first and
            // filled from what is there now.
            seen.clear();
            for (const auto& request : Server("collector").Requests("/sdklog/upload")) {
                const json body = json::parse(request.body);
                seen.insert(body["action"].get<std::string>() + " " + body["code"].get<std::string>() + " " +
                            body["platform"].get<std::string>() + " " + body["msg"].get<std::string>());
            }
            // Waits for at least the wanted number, so a surplus key log that has arrived stays in
            // the set and makes the caller's comparison fail.
            return seen.size() >= count;
        });
        return seen;
    }
    std::vector<std::string> answers;
    // Writes an answer as "code|message|data". Data that is no string shows as "?", while an empty
    // string leaves nothing after the last bar, so the two cases can be told apart.
    SDKLogin::LoginCallBack Record() {
        return [this](ResultCode code, const std::string& msg, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            answers.push_back(Host::ToString(code) + "|" + msg + "|" + (text ? *text : "?"));
        };
    }
};

TEST_F(LoginChannelTest, WithoutAnAdapterTheAnswerIsAnErrorAndOnlyInitSdkSendsNoKeyLog) {
    SDKLogin::Login(Platform::Apple, Record(), false, "");
    std::optional<std::string> initSdk;
    SDKLogin::InitSDK(Platform::XiaoMi, [&](ResultCode code, const std::string& msg) {
        initSdk = Host::ToString(code) + "|" + msg;
    });
    SDKLogin::Logout(Platform::Oppo, Record());
    // No pumping comes before this check: without an adapter the dispatcher answers within the
    // call itself.
    ASSERT_EQ(answers.size(), 2u);
    // The bar at the end means that the data was an empty string and not absent.
    EXPECT_EQ(answers[0], "Error|SDKLogin third sdk platform:Apple Login error:method does not exist|");
    EXPECT_EQ(answers[1], "Error|SDKLogin third sdk platform:Oppo Logout error:method does not exist|");
    EXPECT_EQ(initSdk, "Error|third sdk platform:XiaoMi InitSDK error:method does not exist");
    // Two uploads are awaited, from Login and Logout. InitSDK failed as well, but its error must
    // not be in the set.
    const auto keyLogs = KeyLogs(2);
    EXPECT_EQ(keyLogs, (std::set<std::string>{
                           "channel_login Error Apple SDKLogin third sdk platform:Apple Login error:method does not exist",
                           "channel_logout Error Oppo SDKLogin third sdk platform:Oppo Logout error:method does not exist"}));
    EXPECT_TRUE(logs().Contains("SDKLogin Platform:Apple Login"));
}

TEST_F(LoginChannelTest, AdaptersAnswerThroughTheDispatcherAndTheirErrorsAreKeyLogged) {
    auto facebook = Add(Platform::Facebook);
    auto google = Add(Platform::GooglePlusV3);
    auto guest = Add(Platform::Anonymous);
    SDKLogin::Init(Platform::Facebook, Record(), std::string("bind-extension"));
    SDKLogin::Login(Platform::Facebook, Record(), true, "isBind");
    // The third argument of Init reaches the adapter as its first config text, and force and
    // "isBind" are passed on unchanged.
    EXPECT_EQ(facebook->calls, (std::vector<std::string>{"Init bind-extension release", "Login force isBind"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"OK|fine|data", "OK|fine|data"}));
    EXPECT_TRUE(logs().Contains("SDKLogin third sdk platform:Facebook Login finished, code:OK, msg:fine"));

    // From here on all three adapters fail, and the messages decide which of the five failures
    // below become key logs.
    for (auto* adapter : {facebook.get(), google.get(), guest.get()}) adapter->code = ResultCode::Error;
    google->message = "no service";
    // This message marks an expected refresh failure of the guest channel, so no key log follows.
    // The refresh of GooglePlusV3 with "no service" is not logged either, although its login with
    // the same message is. That leaves three key logs from five failures.
    guest->message = Vyn::Utils::GlobalUtil::sAnonymousNotMatched;
    SDKLogin::RefreshAccessToken(Platform::GooglePlusV3, Record(), false);
    SDKLogin::RefreshAccessToken(Platform::Anonymous, Record(), false);
    SDKLogin::Login(Platform::GooglePlusV3, Record(), false, "");
    // Same channel and same operation as before, but with another message, so this time the
    // failure is logged, with the token value masked.
    guest->message = "token=guest-secret-1 expired";
    SDKLogin::RefreshAccessToken(Platform::Anonymous, Record(), false);
    facebook->message = "user canceled";
    SDKLogin::Login(Platform::Facebook, Record(), false, "");
    // The caller gets the adapter's message as it is; lines and key logs show no credential.
    EXPECT_EQ(answers.at(5), "Error|token=guest-secret-1 expired|?");
    const auto keyLogs = KeyLogs(3);
    EXPECT_EQ(keyLogs, (std::set<std::string>{"channel_login Error GooglePlusV3 no service",
                                              "channel_refresh_token Error Anonymous token=*** expired",
                                              "channel_login Error Facebook user canceled"}));
    EXPECT_FALSE(logs().Contains("guest-secret-1"));
}

TEST_F(LoginChannelTest, OneAdapterPerChannel) {
    auto first = Add(Platform::Line);
    // The second adapter is refused with false and a log line, and the first one stays in place,
    // so pointers handed out by P() keep meaning the same adapter.
    EXPECT_FALSE(Proxy::Register(std::make_shared<ScriptedAdapter>(Platform::Line)));
    EXPECT_TRUE(logs().Contains("A login adapter for platform Line is registered already; the second is refused"));
    EXPECT_EQ(Proxy::P(Platform::Line), first.get());
    EXPECT_EQ(Proxy::P(Platform::VK), nullptr);

    // What a channel's BootstrapInit does: a registered channel keeps its adapter, with no refusal.
    logs().Clear();
    Proxy::RegisterOnce<ScriptedAdapter>(Platform::Line);
    EXPECT_EQ(Proxy::P(Platform::Line), first.get());
    EXPECT_FALSE(logs().Contains("registered already"));
    // For a free channel RegisterOnce makes the adapter itself and gives it the platform, which
    // mode() then reports.
    Proxy::RegisterOnce<ScriptedAdapter>(Platform::VK);
    ASSERT_NE(Proxy::P(Platform::VK), nullptr);
    EXPECT_EQ(Proxy::P(Platform::VK)->mode(), Platform::VK);
}

TEST_F(LoginChannelTest, ProfileTextsStartEmptyButTheAppLink) {
    // The app link is optional and starts without a value, whereas the other texts start as empty
    // strings. A caller can therefore tell "no link yet" from an empty one.
    EXPECT_EQ(SDKLogin::AppLinkUrl(), std::nullopt);
    for (const auto& text : {SDKLogin::IdToken(), SDKLogin::ServerAuthCode(), SDKLogin::ExpiresTime(),
                             SDKLogin::RefreshToken(), SDKLogin::Email(), SDKLogin::UserName(), SDKLogin::AvatarURL(),
                             SDKLogin::UserSex(), SDKLogin::UserProfile()})
        EXPECT_EQ(text, "");
    // The profile texts live in one shared object, so what is written through Proxy is what
    // SDKLogin returns, whichever channel wrote it.
    Proxy::Profiles()->mAppLinkUrl = "https://link";
    Proxy::Profiles()->mEmail = "a@b";
    EXPECT_EQ(SDKLogin::AppLinkUrl(), "https://link");
    EXPECT_EQ(SDKLogin::Email(), "a@b");
}

TEST(LoginValuesTest, SafeGetStringAndPlatformNames) {
    const Vyn::DictObject::Map dict{{"n", 12}, {"t", "x"}, {"null", nullptr}};
    // No dictionary, no such key and a null value all give an empty text, so an adapter needs no
    // check of its own. A number is turned into its text.
    EXPECT_EQ(ScriptedAdapter::Read(nullptr, "n"), "");
    EXPECT_EQ(ScriptedAdapter::Read(&dict, "missing"), "");
    EXPECT_EQ(ScriptedAdapter::Read(&dict, "null"), "");
    EXPECT_EQ(ScriptedAdapter::Read(&dict, "n"), "12");
    using Vyn::Utils::CommonUtil;
    // Names match whatever their case. Digits are not taken as an enum value, so "6" is Unknown
    // just like an empty name.
    EXPECT_EQ(CommonUtil::GetPlatformFromType("googleplusv3"), Platform::GooglePlusV3);
    EXPECT_EQ(CommonUtil::GetPlatformFromType("ANONYMOUS"), Platform::Anonymous);
    EXPECT_EQ(CommonUtil::GetPlatformFromType(""), Platform::Unknown);
    EXPECT_EQ(CommonUtil::GetPlatformFromType("6"), Platform::Unknown);
}

TEST(CredentialTextTest, CredentialValuesAreMaskedAndNamesShownInPart) {
    using Vyn::CredentialText::MaskName;
    using Vyn::CredentialText::Redact;
    // The number 12 is hidden as well, and its mask has no quotes because the value had none. The
    // name error_code does not count as a credential.
    EXPECT_EQ(Redact(R"({"access_token":"abc","user":"bob","password":12,"error_code":5020})"),
              R"({"access_token":"***","user":"bob","password":***,"error_code":5020})");
    // A code in a query is treated as a credential, while "code:Error" in the next line is a
    // result and stays readable.
    EXPECT_EQ(Redact("https://h/p?code=xyz&state=1&refresh_token=r"), "https://h/p?code=***&state=1&refresh_token=***");
    EXPECT_EQ(Redact("Authorization: Bearer eyJ.x.y, code:Error"), "Authorization: Bearer ***, code:Error");
    // A long name keeps its first two and last two characters, so phone:13812345678 becomes
    // ph***78. With three characters that would give bob away, so it is hidden whole, and an empty
    // name stays empty.
    EXPECT_EQ(MaskName("phone:13812345678"), "ph***78");
    EXPECT_EQ(MaskName("bob"), "***");
    EXPECT_EQ(MaskName(""), "");
}

}  // namespace
