// Push against the loopback message service with a character's token: the badge, the channels the
// platform starts, arming and the token handler's period on a stepped clock in a set time zone,
// one registration and its replies, the block list, and the four adapters over the Android push
// stand-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Threads.h"
#include "host/storage/Folders.h"
#include "host/storage/Preferences.h"
#include "host/testing/ManualClock.h"
#include "platform/android/Bridge.h"
#include "platform/android/VynChannel.h"
#include "platform/android/VynPush.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Push/AndroidPushProxy.h"
#include "services/Runtime/Push/FirebasePushProxy.h"
#include "services/Runtime/Push/Proxy.h"
#include "services/Runtime/Push/SDKPush.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Platform::Android::Bridge;
using Platform::Android::VynPush;
using Vyn::DeviceRegisterSNSArgs;
using Vyn::SDKPush;
using Mode = SDKPush::Mode;
using Code = SDKPush::ResultCode;
namespace fs = std::filesystem;

// 2024-05-01 08:03:00 UTC.
constexpr std::int64_t kStart = 1714550580000;

// Fixture for push tests with one character, c1 of account a1, logged in. The hub, the preferences
// and the message service are shared by the test body and the code under test, so a test steers
// the code by changing them and reads the outcome from requests, logs, the cache and `got`. Time
// comes from `clock`, and the zone is process-wide, which is why it is saved and put back.
class PushTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        // Copied into a string before setenv, because the pointer from getenv may stop being valid
        // once the environment changes. An unset TZ is kept as nullopt, distinct from an empty
        // one.
        previousZone_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
        // Tokyo is UTC+9 without daylight saving, so local minutes differ from UTC minutes by 540
        // and a mix-up of the two shows in the cache. The zone is set ahead of the base SetUp, so
        // nothing started there sees the machine's own zone.
        setenv("TZ", "Asia/Tokyo", 1);
        // localtime_r need not reread TZ by itself, so each change of the variable is followed by
        // tzset.
        tzset();
        LoginServicesFixture::SetUp();
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
        // Same text as the character token given to the gateway account above; the registration is
        // expected to carry it as its Bearer token.
        Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("char-token");
        hub = Vyn::V3SDKManager::Instance();
        hub->CharacterInfo().CharacterId = "c1";
        hub->CharacterInfo().NickName = "Ann";
        hub->AuthResultInfo().account_id_str = "a1";
        SDKPush::SeedDelay(7);
    }
    void TearDown() override {
        // The base goes down first, so its teardown still runs in the zone the test used.
        LoginServicesFixture::TearDown();
        if (previousZone_)
            setenv("TZ", previousZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    Host::Testing::Services::ServiceServer& Message() { return Server("message"); }
    // Counts each registration since the test began, so callers compare with an earlier count
    // rather than with 1.
    std::size_t Registrations() { return Message().Requests("/device/register/aws").size(); }
    // Pumps a few frames: time for an answer that should not come.
    void Settle(int frames = 10) {
        int pumped = 0;
        // The result is ignored: the predicate only counts its own calls and turns true on call
        // frames + 1, the eleventh by default.
        PumpUntil([&] { return ++pumped > frames; });
    }
    // Records each answer as "code|msg".
    SDKPush::InitCallBack Answers() {
        // The callback holds `this` and appends to `got`, so answers of several calls pile up in
        // order until a test clears it. The third argument is dropped.
        return [this](Code code, const std::string& msg, const Host::Any&) {
            got.push_back(Host::Format("{0}|{1}", code, msg));
        };
    }
    // Arms FCM for the logged-in character and lets its start's token be registered.
    std::shared_ptr<DeviceRegisterSNSArgs> StartFcm() {
        auto args = std::make_shared<DeviceRegisterSNSArgs>();
        SDKPush::Init(Mode::FCM, args, Answers());
        // The same object Init was given. Init fills its fields in place, so a test can compare
        // what was sent with, for example, args->BundleID.
        return args;
    }
    // Waits until `count` registrations arrived, stepping the delay's time.
    bool RegisteredTimes(std::size_t count) {
        return PumpUntil([&] {
            // The step sits inside the predicate, so time moves on with every check; a
            // registration waiting on its delay would otherwise not come due.
            Step(1, 0.1f);
            return Registrations() >= count;
        });
    }
    // The token cache as it stands (null when it is not JSON).
    nlohmann::json Cache() {
        // The false turns parse exceptions off: broken text gives a discarded value, which is
        // returned as null and so equals no expected object.
        auto cache = nlohmann::json::parse(Host::Preferences::GetString(SDKPush::kTokenCacheKey), nullptr, false);
        return cache.is_discarded() ? nlohmann::json() : cache;
    }
    // Whether the cache holds exactly the character and the token registered at `minutes`.
    bool CacheIs(const std::string& token, std::int64_t minutes) {
        // Compares whole objects, so a leftover key from an earlier token fails the match. The
        // minutes are stored as text, and a JSON number of the same value would not be equal.
        return Cache() == nlohmann::json{{"roleKey", "c1"}, {token, std::to_string(minutes)}};
    }
    // The minutes the handler counts at the manual clock's now, as this zone's wall clock.
    static std::int64_t LocalMinutes(std::int64_t utcMs) {
        const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
        std::tm local{};
        localtime_r(&seconds, &local);
        // The zone's offset is added in seconds before the division. For kStart: 1714550580 +
        // 32400 = 1714582980, and divided by 60 that is 28576383.
        return (utcMs / 1000 + local.tm_gmtoff) / 60;
    }

    Vyn::V3SDKManager* hub = nullptr;
    std::vector<std::string> got;
    // Starts at kStart. Expected cache minutes are computed from kStart, so a test that advances
    // the clock must allow for it in what it expects later.
    Host::Testing::ManualClock clock{kStart};

private:
    std::optional<std::string> previousZone_;
};

TEST_F(PushTest, TheBadgeIsResetAndAMissingClassIsOnlyLogged) {
    SDKPush::ClearBadgeNumber();
    EXPECT_EQ(Bridge::CallCount(Platform::Android::kBadgeUtilClass, "resetBadgeCount"), 1);
    Bridge::SetMissing(Platform::Android::kBadgeUtilClass);
    // The call must return normally although the class is now missing; the exception ends in the
    // log line checked next.
    SDKPush::ClearBadgeNumber();
    EXPECT_TRUE(logs().Contains("SDKPush ClearBadgeNumber Exception:"));
}

TEST_F(PushTest, TheCharactersTokenIsRegisteredOncePerPeriod) {
    auto args = StartFcm();
    ASSERT_TRUE(RegisteredTimes(1));
    // This is the answer of the channel's start, with an empty message. A registration asked for
    // directly answers "OK|success" instead.
    EXPECT_EQ(got, std::vector<std::string>{"OK|"});
    const auto sent = Message().Requests("/device/register/aws").at(0);
    EXPECT_EQ(sent.Header("Authorization"), "Bearer char-token");
    EXPECT_EQ(FieldValue(sent.form, "device_type"), "fcm");
    EXPECT_EQ(FieldValue(sent.form, "device_token"), "fcm-token-0001");
    // user_id is the character and for_user the account; swapping the two would still give a
    // well-formed request.
    EXPECT_EQ(FieldValue(sent.form, "user_id"), "c1");
    EXPECT_EQ(FieldValue(sent.form, "for_user"), "a1");
    EXPECT_EQ(FieldValue(sent.form, "user_name"), "Ann");
    EXPECT_EQ(FieldValue(sent.form, "appID"), args->BundleID);
    // Pins the order as well as the set of fields. Location and device id were not set on the
    // record, so neither appears.
    EXPECT_EQ(FormOrder("/device/register/aws"),
              (std::vector<std::string>{"device_type", "device_token", "user_id", "for_user", "user_name", "language",
                                        "appID", "client_id"}));
    // A request that has arrived says nothing about its answer being handled. The cache must be
    // written before the token comes again, or there is nothing to recognise it by.
    ASSERT_TRUE(PumpUntil([&] { return CacheIs("fcm-token-0001", LocalMinutes(kStart)); }));
    EXPECT_TRUE(logs().Contains("To register push token.delayTime: "));
    // The registration carries the token; no line shows it, only its end.
    EXPECT_FALSE(logs().Contains("fcm-token-0001"));
    EXPECT_TRUE(logs().Contains("Token received callback.***0001"));

    // One minute later, the same token and character: skipped.
    clock.Advance(60'000);
    ASSERT_TRUE(VynPush::DeliverToken(VynPush::Channel::Fcm, "fcm-token-0001"));
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("Not need update same token"); }));
    // The line ends in 1, the single minute the clock was advanced.
    EXPECT_TRUE(logs().Contains("Not need update same token which has been uploaded within duration time.1"));
    // Counting at once would pass even if a second registration were still on its way, so some
    // frames go by first.
    Settle(50);
    EXPECT_EQ(Registrations(), 1u);
}

// A token is skipped only when the cached character and token both match and the minutes since
// then are above 0 and below the period. Every other row registers again, including a cache that
// can't be read.
TEST_F(PushTest, ThePeriodTheCacheAndTheCharacterDecideWhetherToRegisterAgain) {
    const std::int64_t now = LocalMinutes(kStart);
    struct Case {
        const char* name;
        std::int64_t period;
        std::string cache;
        bool registered;
        // Further log text expected for the row; empty means none is checked.
        std::string line = "";
    };
    // Takes the minutes as text, as the cache stores them, which also lets a row put in a word
    // such as "soon".
    auto cacheOf = [](const std::string& role, const std::string& minutes) {
        return nlohmann::json{{"roleKey", role}, {"fcm-token-0001", minutes}}.dump();
    };
    // Elapsed minutes decide the time rows: now - 1000 is within 1440 and skipped, now - 1441 is
    // past it, the same minute gives 0 and now + 3 gives -3, and those last two register. With
    // period 0 even one elapsed minute is enough.
    const std::vector<Case> cases = {
        {"within the period", 1440, cacheOf("c1", std::to_string(now - 5)), false},
        {"-5 counts as 1440", -5, cacheOf("c1", std::to_string(now - 1000)), false},
        {"-5 and past 1440", -5, cacheOf("c1", std::to_string(now - 1441)), true},
        {"period 0", 0, cacheOf("c1", std::to_string(now - 1)), true},
        {"the same minute", 1440, cacheOf("c1", std::to_string(now)), true},
        {"stored in the future", 1440, cacheOf("c1", std::to_string(now + 3)), true},
        {"another character", 1440, cacheOf("c2", std::to_string(now - 1)), true},
        {"another token", 1440, nlohmann::json{{"roleKey", "c1"}, {"other", std::to_string(now - 1)}}.dump(), true},
        {"not JSON", 1440, "{broken", true, "Exception parse cached push token.e="},
        {"minutes not a number", 1440, cacheOf("c1", "soon"), true, "Exception parse cached push token.e="},
    };
    // Arms the handler once for the whole table; each row then only delivers the token again.
    StartFcm();
    ASSERT_TRUE(RegisteredTimes(1));
    // The start's registration writes the cache when its answer arrives: wait for it, or it could
    // land over the first case's cache.
    ASSERT_TRUE(PumpUntil([&] { return CacheIs("fcm-token-0001", now); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both waits below look for log lines, and one left from the previous row would end them
        // too early.
        logs().Clear();
        hub->GateWayResultInfo().device_token_duration = c.period;
        // Written before the token is delivered, since the handler compares the token with
        // whatever the cache holds then.
        Host::Preferences::SetString(SDKPush::kTokenCacheKey, c.cache);
        const std::size_t before = Registrations();
        ASSERT_TRUE(VynPush::DeliverToken(VynPush::Channel::Fcm, "fcm-token-0001"));
        if (c.registered) {
            EXPECT_TRUE(RegisteredTimes(before + 1));
        } else {
            // A skipped token sends no request to wait for, so its log line is the sign that the
            // handler has decided.
            EXPECT_TRUE(PumpUntil([&] { return logs().Contains("Not need update same token"); }));
        }
        if (!c.line.empty()) {
            EXPECT_TRUE(logs().Contains(c.line)) << c.line;
        }
        // Whatever it held, a registration leaves exactly the character and this token. The wait is
        // for this registration's own answer: a cache that reads right already (the same minute)
        // would otherwise let the answer land on the next case's cache.
        if (c.registered) {
            ASSERT_TRUE(PumpUntil([&] {
                return logs().Contains("RegisterPushTokenToSNS status = : ") && CacheIs("fcm-token-0001", now);
            }));
        }
    }
    Settle(50);
}

TEST_F(PushTest, RepliesOfAnyShapeGiveTheFacadesAnswersAndAFailureWritesNoCache) {
    const struct {
        Host::Testing::Services::Reply reply;
        // Empty when the message is the transport's own wording; then only the "Error|" start is
        // checked.
        std::string answer;
    } cases[] = {
        {{200, R"({"status":true})"}, "OK|success"},
        // The transport's message ("OK" here) is the error unless it is "success" itself.
        {{200, R"({"status":"true"})"}, "Error|OK"},
        {{200, R"({"status":false,"error_msg":"device refused"})"}, "Error|OK"},
        {{200, R"([1,2])"}, "Error|OK"},
        {{200, "not json"}, "Error|OK"},
        {{500, R"({"error":"busy"})"}, ""},
    };
    // Filled by hand because the registration is called directly, without Init. BundleID stays
    // unset, so no appID is sent.
    auto args = std::make_shared<DeviceRegisterSNSArgs>();
    args->DeviceType = "fcm";
    args->DeviceToken = "t1";
    args->UserID = "c1";
    args->Location = "  ";
    args->DeviceID = "d1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        got.clear();
        Message().Answer("/device/register/aws", c.reply);
        SDKPush::RegisterPushTokenToSNS(args, Answers());
        ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
        if (!c.answer.empty()) {
            EXPECT_EQ(got.at(0), c.answer);
        }
        if (c.answer.empty()) {
            EXPECT_EQ(got.at(0).rfind("Error|", 0), 0u) << got.at(0);
        }
    }
    // Sent only when set: "location" is blank.
    EXPECT_EQ(FormOrder("/device/register/aws"),
              (std::vector<std::string>{"device_type", "device_token", "user_id", "for_user", "user_name", "language",
                                        "device_id", "client_id"}));
    // Holds after the accepted first row too: a registration called directly leaves no cache,
    // unlike one started by a delivered token.
    EXPECT_TRUE(Host::Preferences::GetString(SDKPush::kTokenCacheKey).empty());

    got.clear();
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("");
    SDKPush::RegisterPushTokenToSNS(args, Answers());
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got.at(0), "Error|Content response null.");
    got.clear();
    // A null record is answered before the call returns, so `got` is read without pumping. The
    // missing character token above is waited for instead.
    SDKPush::RegisterPushTokenToSNS(nullptr, Answers());
    EXPECT_EQ(got, std::vector<std::string>{"Error|DeviceRegisterSNSArgs is null."});
}

TEST_F(PushTest, InitRefusesIncompleteRecordsInOrderAndArmsBeforeTheChannelStarts) {
    // Each of the two calls lacks one id. Both pass a null record and still get the answer about
    // the id, so the ids are checked before the record matters.
    hub->CharacterInfo().CharacterId = "";
    SDKPush::Init(Mode::FCM, nullptr, Answers());
    hub->CharacterInfo().CharacterId = "c1";
    hub->AuthResultInfo().account_id_str = "";
    SDKPush::Init(Mode::FCM, nullptr, Answers());
    EXPECT_EQ(got, (std::vector<std::string>{"Error|userID is null or empty error",
                                             "Error|userAccount is null or empty error"}));
    // A nickname falls back to the character id.
    hub->AuthResultInfo().account_id_str = "a1";
    // A single space counts as no nickname, just as an empty text would.
    hub->CharacterInfo().NickName = " ";
    auto args = std::make_shared<DeviceRegisterSNSArgs>();
    got.clear();
    SDKPush::Init(Mode::FCM, args, Answers());
    // Read right after Init without pumping: the record is complete by the time Init returns.
    EXPECT_EQ(args->UserName, "c1");
    EXPECT_EQ(args->DeviceType, "fcm");
    EXPECT_FALSE(args->Language.value_or("").empty());
    // Armed before the channel starts: the start's token is registered.
    EXPECT_TRUE(RegisteredTimes(1));

    // A mode without an adapter arms nothing and never answers.
    got.clear();
    SDKPush::Init(Mode::APNS, std::make_shared<DeviceRegisterSNSArgs>(), Answers());
    Settle();
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(logs().Contains("Can't set auto upload token while mode not config.APNS"));

    // Disarming answers whether something was armed.
    EXPECT_TRUE(SDKPush::AutoUploadToken(Mode::FCM, nullptr));
    // The first disarm finds the FCM arming from above, which the refused APNS start left in
    // place; the second finds nothing. Without a mode the answer is false even with a full record.
    EXPECT_FALSE(SDKPush::AutoUploadToken(Mode::FCM, nullptr));
    EXPECT_FALSE(SDKPush::AutoUploadToken(std::nullopt, args));
    const std::size_t before = Registrations();
    // A token not seen before, so the cache can't be the reason it is not registered; only the
    // disarming can.
    ASSERT_TRUE(VynPush::DeliverToken(VynPush::Channel::Fcm, "fcm-token-0002"));
    Settle(60);
    EXPECT_EQ(Registrations(), before);
}

// Outside the mainland one channel starts: Huawei when support_platform names it, else FCM. Names
// are split at commas and compared without regard to case but with their blanks, so " huaweihms"
// in "google, huaweihms" does not match. The mainland build starts Baidu and the packaged plug-in
// together.
TEST_F(PushTest, TheAutomaticStartFollowsThePlatformAndTheBuild) {
    Platform::Android::VynChannel::InstallGlobalSdk();
    const std::string plugins = TempDir() + "/packaged/vyn-plugin/push";
    fs::create_directories(plugins + "/sample");
    // A second plug-in, so that taking the first one is a real choice between two.
    fs::create_directories(plugins + "/zeta");
    Host::Folders::SetPackaged(TempDir() + "/packaged");
    struct Case {
        const char* name;
        bool mainland;
        std::string supportPlatform;
        std::vector<std::string> started;  // "<mode> Init" lines expected
    };
    const std::vector<Case> cases = {
        {"global", false, "google", {"SDKPush Init with mode: FCM"}},
        {"global with huawei", false, "google,huaweihms", {"SDKPush Init with mode: HuaweiHms"}},
        {"a blank after the comma", false, "google, huaweihms", {"SDKPush Init with mode: FCM"}},
        {"upper case", false, "HuaweiHMS", {"SDKPush Init with mode: HuaweiHms"}},
        {"mainland", true, "", {"SDKPush Init with mode: BaiduSpp", "SDKPush Init with mode: Android"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().Clear();
        Platform::Android::VynChannel::Configure([&](auto& s) {
            // The app id is there in every row, because a Huawei start without one is refused.
            s.globalCustomParams = {{"support_platform", c.supportPlatform}, {"hms_app_id", "hms-app"}};
        });
        // A copy: the changes count only once Use puts it in place, and that has to happen before
        // PushAutoInit reads the build.
        Vyn::SDKAppInfo info = *Vyn::SDKAppInfo::Current();
        info.IsPublishedOnMainland = c.mainland;
        info.BaiduSppAppKey = "baidu-key";
        info.BaiduSppAppSec = "baidu-secret";
        Vyn::SDKAppInfo::Use(info);
        SDKPush::PushAutoInit();
        Settle();
        int at = 0;
        for (const std::string& line : c.started) {
            EXPECT_TRUE(logs().Contains(line)) << line;
            ++at;
        }
        // The loop finds the expected starts; the equal count rules out an extra one, such as FCM
        // beside Huawei.
        EXPECT_EQ(logs().Count("SDKPush Init with mode: "), at);
        if (c.mainland) {
            // The plug-in's name is the first packaged one.
            EXPECT_EQ(Vyn::AndroidPushProxy::_pluginName, "sample");
            EXPECT_TRUE(logs().Contains("SDKPush BaiduSpp auto Init complete, code:OK"));
            EXPECT_TRUE(logs().Contains("baidu push_id callback : baidu-push-0001"));
            EXPECT_TRUE(logs().Contains("android push callback pf: sample, pt: plugin-token-0001, ex: "));
        }
    }
    Settle(60);
}

// Channels are started here by InitChannel without arming, so tokens are followed to the handlers
// alone and not to a registration.
TEST_F(PushTest, AdaptersStartTheirChannelsAndDeliverOnTheMainThread) {
    Vyn::Push::Proxy::LoadAdapters();
    // FCM: a dependency answer other than 2000 fails the start.
    VynPush::SetDependencyAnswer(2001, "play services too old");
    SDKPush::InitChannel(Mode::FCM, Answers());
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got.at(0),
              "Error|Could not resolve all Firebase dependencies.code=2001 errMsg=play services too old data=");
    // Huawei without an app id makes no Android call.
    got.clear();
    SDKPush::InitChannel(Mode::HuaweiHms, Answers());
    // Checked without pumping: the refusal comes before InitChannel returns.
    EXPECT_EQ(got, std::vector<std::string>{"Error|Initial huaweihms failed,app id is null"});
    EXPECT_EQ(Bridge::CallCount(Platform::Android::kHuaweiHmsPushClass, "init"), 0);

    // Tokens and messages reach the handlers on the main thread; a blank token raises nothing and
    // keeps the waiting one-shot callback.
    VynPush::SetDependencyAnswer(2000);
    // The start itself now brings no token, so `tokens` holds just what the test delivers.
    VynPush::SetStartToken(VynPush::Channel::Fcm, std::nullopt);
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    // Held by shared pointer because std::function objects can't be compared with each other; the
    // same pointer is passed again to unsubscribe.
    auto onToken =
        std::make_shared<const std::function<void(const Host::Any&, const Vyn::PushTokenReceivedEventArgs&)>>(
            [&](const Host::Any&, const Vyn::PushTokenReceivedEventArgs& e) {
                EXPECT_TRUE(Host::Threads::IsMainThread());
                tokens.push_back(*Host::As<std::string>(e.Token));
            });
    auto onMessage =
        std::make_shared<const std::function<void(const Host::Any&, const Vyn::PushMessageReceivedEventArgs&)>>(
            [&](const Host::Any&, const Vyn::PushMessageReceivedEventArgs& e) {
                EXPECT_TRUE(Host::Threads::IsMainThread());
                // Keeps only whether a message was parsed, which is what the four texts below
                // differ in.
                messages.push_back(e.Message.has_value() ? "dict" : "none");
            });
    SDKPush::AddTokenReceived(Mode::FCM, onToken);
    SDKPush::AddMessageReceived(Mode::FCM, onMessage);
    got.clear();
    SDKPush::InitChannel(Mode::FCM, Answers());
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got.at(0), "OK|");
    std::optional<std::string> waited;
    // A one-shot callback: the blank token must leave it waiting, and "fcm-2" is the first to fill
    // `waited`.
    SDKPush::OnReceivedDeviceToken([&](const std::optional<std::string>& token) { waited = token; });
    ASSERT_TRUE(VynPush::DeliverToken(VynPush::Channel::Fcm, "  "));
    Settle();
    EXPECT_TRUE(tokens.empty());
    EXPECT_TRUE(SDKPush::HasReceivedTokenCallback());
    ASSERT_TRUE(VynPush::DeliverToken(VynPush::Channel::Fcm, "fcm-2"));
    ASSERT_TRUE(PumpUntil([&] { return waited.has_value(); }));
    EXPECT_EQ(*waited, "fcm-2");
    EXPECT_EQ(tokens, std::vector<std::string>{"fcm-2"});
    EXPECT_EQ(Vyn::FirebasePushProxy::Instance()->notifiedToken, "fcm-2");
    // Each text raises an event, but only a JSON object comes with a message; an empty text, an
    // array and broken text come without one.
    for (const char* text : {"", "[1,2]", "not json", R"({"title":"hi"})"})
        ASSERT_TRUE(VynPush::DeliverMessage(VynPush::Channel::Fcm, text));
    ASSERT_TRUE(PumpUntil([&] { return messages.size() == 4; }));
    EXPECT_EQ(messages, (std::vector<std::string>{"none", "none", "none", "dict"}));
    // Unsubscribed handlers hear nothing more.
    SDKPush::RemoveTokenReceived(Mode::FCM, onToken);
    ASSERT_TRUE(VynPush::DeliverToken(VynPush::Channel::Fcm, "fcm-3"));
    Settle();
    // "fcm-3" was delivered after the removal, so the list still ends at "fcm-2".
    EXPECT_EQ(tokens, std::vector<std::string>{"fcm-2"});
}

TEST_F(PushTest, TheBlockListReadsAndWritesThroughTheMessageService) {
    std::vector<std::string> answers;
    auto record = [&](bool ok, const std::string& msg, const std::string& data) {
        // Gives "ok|msg|data", the flag printed as True or False. A text ending in "|" therefore
        // means empty data.
        answers.push_back(Host::Format("{0}|{1}|{2}", ok, msg, data));
    };
    SDKPush::SetBlockListMessageTags(std::string("news,events"), record);
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers.at(0).rfind("True|", 0), 0u) << answers.at(0);
    // The service keeps the tags under the character's token, so this also shows whose list was
    // written.
    EXPECT_EQ(set_->BlockListOf("char-token"), "news,events");
    SDKPush::GetBlockListMessageTags(record);
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers.at(1).ends_with(R"(|{"message_tags":"news,events"})")) << answers.at(1);

    // Odd replies to both calls. A read without message_tags fails and hands back the content,
    // while one with an error code gives code and text but no data. A write accepts "TRUE" in any
    // case; "no" fails with the content as both message and data.
    const struct {
        bool get;
        Host::Testing::Services::Reply reply;
        std::string answer;
    } cases[] = {
        {true, {200, R"({"tags":"x"})"}, R"(False|content has no message_tags|{"tags":"x"})"},
        {true, {200, R"({"error_code":42,"error_msg":"nope"})"}, "False|errorCode: 42, errorMsg: nope|"},
        {true, {200, "[]"}, "False|errorCode: null|"},
        {false, {200, R"({"success":"TRUE"})"}, ""},
        {false, {200, R"({"success":"no"})"}, R"(False|{"success":"no"}|{"success":"no"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        answers.clear();
        // From here on the fixed reply stands in for the stored list, so the rows don't depend on
        // the tags written above.
        Message().Answer("/user/blocklist/messagetags", c.reply);
        if (c.get)
            SDKPush::GetBlockListMessageTags(record);
        else
            SDKPush::SetBlockListMessageTags(std::nullopt, record);
        ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
        if (!c.answer.empty()) {
            EXPECT_EQ(answers.at(0), c.answer);
        } else {
            EXPECT_EQ(answers.at(0).rfind("True|", 0), 0u) << answers.at(0);
        }
    }
    // Blank tags go as an empty text.
    EXPECT_EQ(FieldValue(Message().Requests("/user/blocklist/messagetags").back().form, "message_tags"), "");
}

}  // namespace
