// The services client's shared operations: encodings, conversions, the too-quick guard, the
// platform queries and the character heartbeat.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/loop/SystemTimer.h"
#include "host/loop/Time.h"
#include "host/testing/ManualClock.h"
#include "host/testing/services/ServiceSet.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInClass.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Auth/ReflectionUtils.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/LoopbackServices.h"
#include "services/tests/VynLogFixture.h"

namespace {

using namespace std::chrono_literals;
using Vyn::Login::Platform;
using Vyn::Utils::CommonUtil;
using Vyn::Utils::GlobalUtil;

class CommonUtilTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::VynThreadMgr::Init();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }

    // Starts a set of stand-in services and hands its file to the client.
    void UseServices(bool tls = true) {
        Host::Testing::Services::ServiceSetSettings settings;
        settings.tls = tls;
        settings.signingKey = "common-util-key";
        settings.server.threads = 2;
        Vyn::Testing::UseLoopbackServices(settings, TempDir(), services_);
    }

    void TearDown() override {
        services_.reset();
        VynLogFixture::TearDown();
    }

    std::unique_ptr<Host::Testing::Services::ServiceSet> services_;
};

TEST_F(CommonUtilTest, UrlEncodeKeepsOnlyUnreservedBytes) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {" ", ""},  // blank
        {"a b", "a%20b"},
        {"a\tb", "a%09b"},
        {"\xc3\xa9", "%c3%a9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a+b/c?d=e&f", "a%2bb%2fc%3fd%3de%26f"},
        {std::nullopt, ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(CommonUtil::UrlEncode(text), encoded) << text.value_or("(none)");
}

TEST_F(CommonUtilTest, ConversionsAnswerTheirDefaults) {
    const CommonUtil::Dict def = {{"default", true}};
    const CommonUtil::List listDef = {1};
    // String2dict: an object parses; a list or a number is none; broken or blank text the default.
    EXPECT_EQ(CommonUtil::String2dict(R"({"a":1})", def)->at("a"), 1);
    EXPECT_EQ(CommonUtil::String2dict("[1,2]", def), std::nullopt);
    EXPECT_EQ(CommonUtil::String2dict("{broken", def), def);
    EXPECT_EQ(CommonUtil::String2dict("   ", def), def);
    EXPECT_EQ(CommonUtil::String2dict(std::nullopt, def), def);
    // Object2dict: a number's text is a number, not an object.
    EXPECT_EQ(CommonUtil::Object2dict(Host::Any(42), def), std::nullopt);
    EXPECT_EQ(CommonUtil::Object2dict(Host::Any(std::string(R"({"b":"c"})")), def)->at("b"), "c");
    EXPECT_EQ(CommonUtil::Object2dict(Host::Any(def), std::nullopt), def);
    EXPECT_EQ(CommonUtil::Object2dict(Host::Any(), def), def);
    EXPECT_EQ(CommonUtil::Object2dict(Host::Any(std::vector<int>{1}), def), def);
    // String2List: a blank text is none, not the default; a broken one is the default, logged.
    EXPECT_EQ(CommonUtil::String2List(" ", listDef), std::nullopt);
    EXPECT_EQ(CommonUtil::String2List("[1,\"x\"]", listDef)->size(), 2u);
    EXPECT_EQ(CommonUtil::String2List(R"({"a":1})", listDef), std::nullopt);
    EXPECT_EQ(CommonUtil::String2List("[1,", listDef), listDef);
    EXPECT_TRUE(logs().Contains("Exception string2list.e="));
    // Maps of texts and of values.
    EXPECT_EQ(CommonUtil::DictObj2Str(CommonUtil::Dict{{"n", 1}, {"s", "t"}, {"z", nullptr}}),
              (CommonUtil::StringDict{{"n", "1"}, {"s", "t"}, {"z", ""}}));
    EXPECT_EQ(CommonUtil::DictStr2Obj(CommonUtil::StringDict{{"k", "v"}})->at("k"), "v");
    EXPECT_EQ(CommonUtil::DictObj2Str(std::nullopt), std::nullopt);
    EXPECT_EQ(CommonUtil::ConvertServerCode(0), 2001);
    EXPECT_EQ(CommonUtil::ConvertServerCode(404), 2001);
    // Prices lose a currency that stands before their first digit only.
    const std::vector<std::pair<std::string, std::string>> prices = {
        {"$9.99", "9.99"}, {"US$ 1,99", "1,99"}, {"9.99 EUR", "9.99 EUR"}, {"free", "free"}, {"", ""}};
    for (const auto& [price, parsed] : prices) EXPECT_EQ(CommonUtil::ParsePriceNumber(price), parsed) << price;
    // Base64 and MD5.
    EXPECT_EQ(CommonUtil::EncodeBase64(std::string("hé")), "aMOp");
    EXPECT_EQ(CommonUtil::DecodeBase64(std::string("aMOp")), "hé");
    EXPECT_EQ(CommonUtil::DecodeBase64(std::string("*"), std::string("def")), "def");
    EXPECT_EQ(CommonUtil::GetMd5(std::string("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CommonUtil::GetMd5(std::nullopt), "");
    // Login channels by name, any letter case.
    EXPECT_EQ(CommonUtil::GetPlatformFromType("facebook"), Platform::Facebook);
    EXPECT_EQ(CommonUtil::GetPlatformFromType("FACEBOOK"), Platform::Facebook);
    EXPECT_EQ(CommonUtil::GetPlatformFromType("OtherChannel"), Platform::OtherChannel);
    EXPECT_EQ(CommonUtil::GetPlatformFromType(""), Platform::Unknown);
    EXPECT_EQ(CommonUtil::GetPlatformFromType("no channel"), Platform::Unknown);
}

struct Record {
    std::string name;
    int level = 0;
};
void to_json(nlohmann::json& j, const Record& r) {
    j = {{"name", r.name}, {"level", r.level}};
}
void from_json(const nlohmann::json& j, Record& r) {
    j.at("name").get_to(r.name);
    j.at("level").get_to(r.level);
}

TEST_F(CommonUtilTest, RecordsGoToFilesAndComeBackAsJson) {
    const std::string path = TempDir() + "/record.json";
    const Record saved{"hero", 7};
    ASSERT_TRUE(CommonUtil::SerializeObject(&saved, path));
    const auto loaded = CommonUtil::DeserializeObject<Record>(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, "hero");
    EXPECT_EQ(loaded->level, 7);
    EXPECT_FALSE(CommonUtil::SerializeObject<Record>(nullptr, path));
    EXPECT_FALSE(CommonUtil::DeserializeObject<Record>(TempDir() + "/missing.json"));
    EXPECT_TRUE(logs().Contains("Fail deserialize object from path while path NOT EXIST.filePath="));
    std::ofstream(path, std::ios::trunc) << R"({"name": 5})";
    EXPECT_FALSE(CommonUtil::DeserializeObject<Record>(path));
    EXPECT_TRUE(logs().Contains("Exception deserialize object from path. "));
    EXPECT_EQ(CommonUtil::Convert2Object<Record>(Host::Any(std::string(R"({"name":"a","level":2})")), Record{}).level,
              2);
    EXPECT_EQ(CommonUtil::Convert2Object<Record>(Host::Any(std::string("  ")), Record{"def", 1}).name, "def");
    EXPECT_EQ(CommonUtil::Convert2Object<Record>(Host::Any(3), Record{"def", 1}).name, "def");
}

TEST_F(CommonUtilTest, ACallWithinTheIntervalIsRefusedAndMovesNothing) {
    // The host's real-time clock moves with the frames stepped; the wall clock counts for nothing.
    Host::Testing::ManualClock wall;
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("Pay", 300));  // at t
    Step(1, 0.1f);
    EXPECT_TRUE(CommonUtil::IsApiInvokedTooQuick("Pay", 300));  // at t + 100
    wall.Advance(10'000);
    EXPECT_TRUE(CommonUtil::IsApiInvokedTooQuick("Pay", 300));  // a wall clock's jump frees nothing
    Step(1, 0.25f);
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("Pay", 300));  // at t + 350: the refused calls moved nothing
    EXPECT_TRUE(CommonUtil::IsApiInvokedTooQuick("Pay"));        // 300 by default
    Step(1, 1.0f);
    EXPECT_TRUE(CommonUtil::IsApiInvokedTooQuick("Pay", 1000));  // exactly the interval back is too quick
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("Other", 300));
}

TEST_F(CommonUtilTest, TheFirstCallOfANameIsAcceptedRightAfterTheHostStarts) {
    RestartHost();
    ASSERT_LT(Host::Time::RealtimeMilliseconds(), 300);  // less than one interval since the start
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("Pay", 300));
    EXPECT_TRUE(CommonUtil::IsApiInvokedTooQuick("Pay", 300));
}

TEST_F(CommonUtilTest, TwoThreadsCallingOneNameAtOnceAreAcceptedOnce) {
    GlobalUtil::Slots();  // made by the main thread, as the hub's start-up does
    constexpr int kThreads = 8;
    std::atomic<int> accepted{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            if (!CommonUtil::IsApiInvokedTooQuick("Login", 60000)) ++accepted;
        });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted.load(), 1);
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("Other", 60000));
}

// GoogleApiAvailability as the test scripts it: its code, whether it is resolvable, and the
// dialogs asked for.
struct PlayServices {
    std::int32_t code = 0;
    bool resolvable = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> dialogs;  // code, request code
    int shown = 0;

    void Register() {
        using T = ::Platform::Android::Type;
        using ::Platform::Android::Invocation;
        using ::Platform::Android::JavaObject;
        using ::Platform::Android::Value;
        ::Platform::Android::StandInClass c("com.google.android.gms.common.GoogleApiAvailability");
        c.Static("getInstance", {}, T::Object, [](const Invocation&) -> Value {
            return JavaObject::Make("com.google.android.gms.common.GoogleApiAvailability").Ref();
        });
        c.Method("isGooglePlayServicesAvailable", {T::Object}, T::Int,
                 [this](const Invocation&) -> Value { return code; });
        c.Method("isUserResolvableError", {T::Int}, T::Boolean,
                 [this](const Invocation&) -> Value { return resolvable; });
        c.Method("getErrorDialog", {T::Object, T::Int, T::Int}, T::Object, [this](const Invocation& call) -> Value {
            dialogs.emplace_back(call.Arg<std::int32_t>(1), call.Arg<std::int32_t>(2));
            return JavaObject::Make("android.app.Dialog").Ref();
        });
        ::Platform::Android::Bridge::Register(std::move(c));
        ::Platform::Android::StandInClass dialog("android.app.Dialog");
        dialog.Method("show", {}, T::Void, [this](const Invocation&) -> Value {
            ++shown;
            return {};
        });
        ::Platform::Android::Bridge::Register(std::move(dialog));
    }
};

TEST_F(CommonUtilTest, TheCurrentActivityIsThePlayersAndOnlyAMissingPlayerClassIsAWarning) {
    ::Platform::Android::StandInScope scope;
    const auto activity = CommonUtil::GetAndroidCurrentActivity();
    ASSERT_FALSE(activity.IsNull());
    EXPECT_EQ(activity.Call<std::string>("getPackageName"), ::Platform::Android::StandIns::Settings().packageName);
    EXPECT_FALSE(logs().Contains("", Host::LogType::Warning));

    ::Platform::Android::Bridge::SetMissing(::Platform::Android::kPlayerActivityClass);
    EXPECT_TRUE(CommonUtil::GetAndroidCurrentActivity().IsNull());
    EXPECT_EQ(logs().Count("Exception get android current activity.java.lang.ClassNotFoundException: "
                           "com.engrel.player.EngrelPlayerActivity",
                           Host::LogType::Warning),
              1);
}

TEST_F(CommonUtilTest, GooglePlayServicesAnswersOnItsFivePaths) {
    ::Platform::Android::StandInScope scope;
    PlayServices play;
    play.Register();
    const auto activity = CommonUtil::GetAndroidCurrentActivity();
    ASSERT_FALSE(activity.IsNull());
    auto slots = GlobalUtil::Slots();

    slots->sGooglePlayServiceCheck.Set(false);
    play.code = 2;
    play.resolvable = true;
    EXPECT_TRUE(CommonUtil::isGooglePlayServicesAvailable(activity));
    EXPECT_TRUE(logs().Contains("VYN=>GPay isGooglePlayServicesAvailable...not check, return true"));

    slots->sGooglePlayServiceCheck.Set(true);
    play.code = 0;
    EXPECT_TRUE(CommonUtil::isGooglePlayServicesAvailable(activity));
    EXPECT_TRUE(logs().Contains("VYN=>GPay isGooglePlayServicesAvailable...2...true"));

    play.code = 2;  // an update the user can install
    EXPECT_FALSE(CommonUtil::isGooglePlayServicesAvailable(activity));
    EXPECT_TRUE(logs().Contains("VYN=>GPay isGooglePlayServicesAvailable...false resultCode:2"));
    EXPECT_EQ(play.dialogs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 65820}}));
    EXPECT_EQ(play.shown, 1);

    play.resolvable = false;
    EXPECT_TRUE(CommonUtil::isGooglePlayServicesAvailable(activity));
    EXPECT_TRUE(logs().Contains("VYN=>GPay isGooglePlayServicesAvailable... 1...true"));

    ::Platform::Android::Bridge::SetMissing("com.google.android.gms.common.GoogleApiAvailability");
    EXPECT_TRUE(CommonUtil::isGooglePlayServicesAvailable(activity));
    EXPECT_TRUE(logs().Contains("VYN=>GPay isGooglePlayServicesAvailable ex:"));
    EXPECT_EQ(play.shown, 1);
}

TEST_F(CommonUtilTest, TheBuiltWordsComeFromTheSettingsOnEveryRun) {
    const auto settings = Vyn::Utils::VynSettings::Current();
    const std::vector<std::string> first = {CommonUtil::GenerateTargetString(), CommonUtil::GenerateLowTargetString(),
                                            CommonUtil::GenerateFullTargetString()};
    EXPECT_EQ(first,
              (std::vector<std::string>{settings->fileNamePrefix, settings->deviceIdPrefix, settings->chatDomainWord}));
    for (const auto& word : first) EXPECT_FALSE(word.empty());
    RestartHost();
    EXPECT_EQ(CommonUtil::GenerateTargetString(), first[0]);
    EXPECT_EQ(CommonUtil::GenerateLowTargetString(), first[1]);
    EXPECT_EQ(CommonUtil::GenerateFullTargetString(), first[2]);
}

TEST_F(CommonUtilTest, TheEchoPageGivesThePublicAddressAndNoCredentials) {
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"<html><body><h2>203.0.113.9</h2></body></html>", "203.0.113.9"},
        {"<html><body><p>nothing here</p></body></html>", ""},
        {"<h2>split\nover lines</h2><h2>198.51.100.1</h2>", "198.51.100.1"},
        {"<h2>open only", ""},
        // Error and captive-portal pages: other text where the address would be.
        {"<html><h2>404 Not Found</h2></html>", ""},
        {"<h2>Please sign in to the hotel network</h2>", ""},
        {"<h2></h2>", ""},
        {"<h2>203.0.113.9; DROP</h2>", ""},
        {"<h2>999.0.113.9</h2>", ""},
        {"<h2>localhost</h2>", ""},
        {"<h2> 2001:db8::7 </h2>", "2001:db8::7"},
    };
    for (const auto& [body, address] : pages) EXPECT_EQ(CommonUtil::ReadEchoPage(body), address) << body;

    UseServices(false);
    auto values = *Vyn::Utils::VynSettings::Current();
    values.addressEchoUrl = Vyn::ServicesFile::Current()->Get("echo").value();
    Vyn::Utils::VynSettings::Use(values);
    auto address = CommonUtil::GetCommunalIP();
    ASSERT_TRUE(StepUntil([&] { return address.IsCompleted(); }));
    EXPECT_EQ(address.Result(), "127.0.0.1");
    const auto request = services_->Server("echo").Requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_FALSE(request.Header("Authorization"));
    EXPECT_FALSE(request.Header("Cookie"));

    // A page that cannot be fetched gives "".
    services_->Server("echo").FailNext("/", 1);
    auto failed = CommonUtil::GetCommunalIP();
    ASSERT_TRUE(StepUntil([&] { return failed.IsCompleted(); }));
    EXPECT_EQ(failed.Result(), "");
}

// A login adapter that offers two of the named operations.
class OneClickLogin : public Vyn::Login::Proxy {
public:
    std::string_view TypeName() const override { return "Vyn.OneClickLogin"; }
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) override {
        if (operation == "IsInsertedSimCard") return true;
        if (operation == "GetCurrentCarrierName") throw std::runtime_error("no carrier");
        if (operation == "CancelLogin") return static_cast<int>(args.size());
        return {};
    }
};

TEST_F(CommonUtilTest, NamedCallsReachOnlyTheListedOperationsOfTheRightAdapter) {
    auto& reflection = Vyn::Utils::ReflectionUtils::GetInstance();
    OneClickLogin adapter;
    const std::map<Platform, Vyn::Login::Proxy*> adapters = {{Platform::OneClickLogin, &adapter}};
    const auto result = reflection.ExecuteReflection(&adapter, "Vyn.OneClickLogin", "IsInsertedSimCard");
    ASSERT_TRUE(Host::Is<bool>(result));
    EXPECT_TRUE(*Host::As<bool>(result));
    const auto counted = reflection.ExecuteReflection(&adapters, Platform::OneClickLogin, "Vyn.OneClickLogin",
                                                      "CancelLogin", {Host::Any(1), Host::Any(2)});
    EXPECT_EQ(*Host::As<int>(counted), 2);
    // Not listed, another class, no adapter, a failure: nothing.
    EXPECT_FALSE(reflection.ExecuteReflection(&adapter, "Vyn.OneClickLogin", "Invoke").has_value());
    EXPECT_FALSE(reflection.ExecuteReflection(&adapter, "Vyn.AndroidGlobalLogin", "GetLastLoginPlatform").has_value());
    EXPECT_FALSE(reflection.ExecuteReflection(&adapters, Platform::Facebook, "Vyn.OneClickLogin", "IsInsertedSimCard")
                     .has_value());
    EXPECT_FALSE(
        reflection.ExecuteReflection(nullptr, Platform::OneClickLogin, "Vyn.OneClickLogin", "IsInsertedSimCard")
            .has_value());
    EXPECT_FALSE(reflection.ExecuteReflection(&adapter, "Vyn.OneClickLogin", "GetCurrentCarrierName").has_value());
    EXPECT_TRUE(logs().Contains("ReflectionInvoke cause exception, e = no carrier"));
}

TEST_F(CommonUtilTest, TheHeartbeatStartsOnceWithTheFirstCountry) {
    Host::SystemTimer::SetTickedByHand(true);
    UseServices();
    auto slots = GlobalUtil::Slots();
    slots->sCharacterJwtToken.Set("character-token");
    slots->sLocaleCountryCode.Set("DE");
    CommonUtil::InitLogHeartBeat();
    slots->sLocaleCountryCode.Set("FR");
    CommonUtil::InitLogHeartBeat();
    auto timers = Vyn::Utils::TimerManager::Instance();
    EXPECT_TRUE(timers->HasTimer("TimerId_Character_HeartBeat"));
    EXPECT_EQ(timers->GetRemainingTime("TimerId_Character_HeartBeat"), 30.0f);
    EXPECT_EQ(logs().Count("TimerManager RegisterTimer timer id=TimerId_Character_HeartBeat, interval=30"), 1);
    for (int i = 0; i < 30; ++i) Host::SystemTimer::TickByHand();
    Vyn::VynThreadMgr::FixedUpdate();
    auto& gateway = services_->Server("gateway2");
    ASSERT_TRUE(gateway.WaitForRequests(1, 20s));
    const auto request = gateway.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/character/heartbeat");
    EXPECT_EQ(Host::Testing::Services::FieldValue(request.form, "locale_country"), "DE");
    EXPECT_EQ(request.Header("Authorization"), "Bearer character-token");
}

}  // namespace
