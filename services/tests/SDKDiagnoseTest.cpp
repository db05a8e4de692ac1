// The network self-diagnosis against the customer-service library's stand-in: the diagnoses
// handed over and run, the configuration's ping entries for the services in use, and the records'
// edge rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynDiagnose.h"
#include "services/Runtime/Diagnose/SDKDiagnose.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/tests/VynLogFixture.h"

namespace {

using namespace sdkvyn::Runtime::Diagnose;
using nlohmann::json;
using Platform::Android::VynDiagnose;

class DiagnoseHostTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        Vyn::SDKAppInfo::Use({"g1", "1.0"});
    }
    // A locate answer with one address per service.
    static void UseServices(const std::vector<std::pair<std::string, std::string>>& services) {
        json servers = json::object();
        for (const auto& [name, url] : services) {
            const auto scheme = url.find("://");
            json entry;
            for (const char* s : {"", "2", "3"}) {
                entry[std::string("schema") + s] = url.substr(0, scheme);
                entry[std::string("host") + s] = url.substr(scheme + 3, url.find('/', scheme + 3) - scheme - 3);
                entry[std::string("https_port") + s] = "443";
                entry[std::string("port") + s] = "80";
                const auto path = url.find('/', scheme + 3);
                entry[std::string("path") + s] = path == std::string::npos ? "" : url.substr(path);
            }
            servers[name] = entry;
        }
        Vyn::Names& names = Vyn::Names::SharedInstance();
        names.ServersList();
        ASSERT_TRUE(names.ParsingInitCallback(json{{"servers", servers}}.dump()));
    }
};

class SDKDiagnoseTest : public DiagnoseHostTest {
protected:
    Platform::Android::StandInScope android_{Host::PlatformKind::Android};
};

TEST_F(SDKDiagnoseTest, DiagnosesAreHandedOverAndTheirResultsComeBack) {
    SDKDiagnose& sdk = SDKDiagnose::Instance();
    auto empty = std::make_shared<FixedResultDiagnose>();
    EXPECT_FALSE(sdk.AddDiagnose(empty));
    EXPECT_TRUE(logs().Contains("Fail add diagnose while total of diagnose is less than 0.0"));
    EXPECT_FALSE(sdk.AddDiagnose(nullptr));

    DiagnoseResult first;
    first.SetSucceed(true).SetType("AppBase").SetMessage("fine");
    auto fixed = std::make_shared<FixedResultDiagnose>(std::vector<DiagnoseResult>{first, DiagnoseResult()});
    fixed->Name = "app";
    fixed->ExecuteOrder = 2;
    ASSERT_TRUE(sdk.AddDiagnose(fixed));
    EXPECT_FALSE(sdk.AddDiagnose(fixed));
    EXPECT_TRUE(logs().Contains("Fail add diagnose while diagnose already exist."));
    const std::string id = fixed->IdentifyId();
    EXPECT_EQ(id.rfind("Diagnose_", 0), 0u);
    EXPECT_EQ(json::parse(VynDiagnose::Diagnoses().at(0)),
              (json{{"size", 2}, {"sort", 2}, {"title", "app"}, {"duration", 0}, {"id", id}}));

    EXPECT_TRUE(sdk.StartDiagnose(true));
    Platform::Android::AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(VynDiagnose::LastShowConfirmation());
    const auto results = VynDiagnose::Results(id);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(json::parse(results[0]), (json{{"succeed", true}, {"type", "AppBase"}, {"message", "fine"}}));
    EXPECT_EQ(json::parse(results[1]), json::object());

    EXPECT_FALSE(sdk.RemoveDiagnose(std::make_shared<FixedResultDiagnose>()));
    EXPECT_TRUE(logs().Contains("Fail remove diagnose while nativeIdentifyId is null or empty."));
    EXPECT_TRUE(sdk.RemoveDiagnose(fixed));
    EXPECT_TRUE(VynDiagnose::Diagnoses().empty());
    EXPECT_TRUE(sdk.AddDiagnose(fixed)) << "removed, it may come again";
}

TEST_F(SDKDiagnoseTest, ThePingEntriesSkipTheCollectorTheChatProxyAndOtherSchemes) {
    DiagnoseConfig config;
    config.RefreshVynServerUrls();
    EXPECT_FALSE(config.contains("urls")) << "no services known";

    UseServices({{"collector", "https://logs.example/vyn/collector"}});
    EXPECT_FALSE(config.RefreshVynServerUrls().contains("urls"));

    UseServices({{"auth2", "https://auth.example"},
                 {"collector", "https://logs.example/vyn/collector"},
                 {"cproxy", "https://cproxy-1.example"},
                 {"message", "tcp://message.example"},
                 {"gateway2", "https://gate.example/v2"}});
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : config.RefreshVynServerUrls().GetVynServerUrls())
        entries.emplace_back(entry.GetTitle().value_or(""), entry.GetValue().get<std::string>());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{
                           {"auth2", "https://auth.example/ping?client_id=g1:1.0"},
                           {"gateway2", "https://gate.example/v2/ping?client_id=g1:1.0"}}));

    config.SetVynServerUrls(false);
    EXPECT_FALSE(config.RefreshVynServerUrls().contains("urls"));

    // Set and read back through the Android side, with the checks added to it.
    config.SetVynServerUrls(true);
    config.AddInnerUrlDiagnose("", "nameless", {});
    EXPECT_TRUE(logs().Contains("Fail add inner url diagnose while type invalid. nameless"));
    config.AddInnerUrlDiagnose(DiagnoseConfig::InnerDiagnoseTypeUrlsPing, "ping",
                               {DiagnoseKeyValue().SetTitle("t").SetValue("https://x.example")});
    config.AddInnerUrlDiagnose(DiagnoseConfig::InnerDiagnoseTypeNetSpeed, "speed", {});
    config.RemoveInnerUrlDiagnose([](const json& entry) { return entry.value("key", "") == "NetSpeed"; });
    ASSERT_TRUE(SDKDiagnose::Instance().SetConfig(config));
    const auto back = SDKDiagnose::Instance().GetConfig();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetVynServerUrls().size(), 2u);
    const json checks = back->Get("diagnose", nullptr);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], (json{{"title", "ping"}, {"key", "UrlsPing"},
                               {"data", json::array({{{"title", "t"}, {"data", "https://x.example"}}})}}));
}

TEST_F(SDKDiagnoseTest, ResultTimesAndUiData) {
    DiagnoseResult result;
    result.SetEndTime(500);
    EXPECT_FALSE(result.contains("duration"));
    result.SetStartTime(200).SetEndTime(500);
    EXPECT_EQ(result.GetDuration(), 300);
    result.SetEndTime(0);
    EXPECT_EQ(result.GetDuration(), 300);

    result.SetUiData(std::string(R"({"a":"1","b":"2"})"));
    result.PutUiData("c", "3").PutUiData("a", nullptr).PutUiData("", "x");
    EXPECT_EQ(result.GetUiData(), (json{{"b", "2"}, {"c", "3"}}));
}

TEST_F(DiagnoseHostTest, WithoutTheAndroidClassEveryOperationAnswersFalseOrNone) {
    auto fixed = std::make_shared<FixedResultDiagnose>(std::vector<DiagnoseResult>{DiagnoseResult()});
    EXPECT_FALSE(SDKDiagnose::Instance().AddDiagnose(fixed));
    EXPECT_FALSE(SDKDiagnose::Instance().SetConfig(DiagnoseConfig()));
    EXPECT_FALSE(SDKDiagnose::Instance().GetConfig());
    EXPECT_FALSE(SDKDiagnose::Instance().StartDiagnose(false));
}

}  // namespace
