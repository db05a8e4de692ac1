// The attribution SDK's adapter against the SDK stand-in: its start, the ADID, events before and
// after the start, and the attribution file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/SerializedUtils.h"
#include "host/storage/AtomicFile.h"
#include "integration/Script/Analytics/AdjustAnalytics.h"
#include "integration/Script/Analytics/AdjustSettings.h"
#include "integration/tests/SdkAdapterFixture.h"
#include "platform/android/Bridge.h"

namespace Qor::Testing {
namespace {

using Platform::Adjust::AdjustStandIn;

constexpr const char* kOaidClass = "com.adjust.sdk.oaid.AdjustOaid";

// Fixture that hands the adapter its settings from memory: the loader answers the settings path
// with settings_, so a test can rely on the token and arguments set here.
class AttributionTest : public SdkAdapterFixture {
protected:
    void SetUp() override {
        SdkAdapterFixture::SetUp();
        settings_ = std::make_shared<QorConfig::AdjustSettings>();
        settings_->defaultConfig.appToken = "apptoken0001";
        // The first test searches the log for 1234567890, so that value must stay distinct from
        // other logged text.
        settings_->defaultConfig.extraArgs = {"3", "1234567890", "2345678901", "3456789012", "4567890123"};
        Wire();
    }
    void TearDown() override {
        // Some tests turn D on; it is turned off here so that the next test does not inherit it.
        D::SetEnable(false);
        SdkAdapterFixture::TearDown();
    }
    // Sets the loader before SDKManager::Init, so the settings can already be found while the
    // manager starts. The loader captures this fixture.
    void Wire() {
        Settings::SerializedUtils::SetSerializedLoader([this](const std::string& path) -> std::shared_ptr<Host::DataAsset> {
            if (path.ends_with("/AdjustSettings.asset")) return settings_;
            return nullptr;
        });
        SDKManager::Init(std::make_shared<AppContext>());
    }
    void Restart() {
        RestartHost();
        Wire();
    }
    std::string File() const {
        return Host::ReadWholeFile(AdjustAnalytics::AttributionRecordPath()).value_or("<none>");
    }
    void Report(Platform::Adjust::Attribution a) {
        ASSERT_TRUE(AdjustStandIn::ReportAttribution(std::move(a)));
        Platform::Sdk::SdkThread::WaitUntilIdle();
        Step(1, 0.0f);
    }

    std::shared_ptr<QorConfig::AdjustSettings> settings_;
};

TEST_F(AttributionTest, StartsOnceAndKeepsTheAdidTheSdkReports) {
    EXPECT_EQ(AdjustAnalytics::GetADID(), "");
    EXPECT_TRUE(logs().Contains("Adjust has not been initialized.", Host::LogType::Error));

    AdjustAnalytics::Init(true, "fb-app-1", "gplay");
    // The second call differs in every argument, so the checks below show that the first one's
    // values stand: one start, Sandbox, fb-app-1, and no OAID read despite huawei.
    AdjustAnalytics::Init(false, "", "huawei");
    EXPECT_EQ(AdjustStandIn::StartCount(), 1);
    const auto config = AdjustStandIn::Started();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->appToken, "apptoken0001");
    EXPECT_EQ(config->environment, Platform::Adjust::Environment::Sandbox);
    EXPECT_EQ(config->logLevel, Platform::Adjust::LogLevel::Verbose);
    EXPECT_FALSE(config->allowSuppressLogLevel);
    EXPECT_TRUE(config->sendInBackground);
    EXPECT_EQ(config->fbAppId, "fb-app-1");
    EXPECT_FALSE(config->externalDeviceId.empty());
    EXPECT_TRUE(logs().Contains("adjustConfig.FbAppId ===========fb-app-1"));
    EXPECT_EQ(Platform::Android::Bridge::CallCount(kOaidClass, "readOaid"), 0);

    // Starting is not enough to have an ADID: it stays empty until the SDK reports one on its own
    // thread, which the test waits for.
    EXPECT_EQ(AdjustAnalytics::GetADID(), "");
    AdjustStandIn::SetAdid("adid-42");
    Platform::Sdk::SdkThread::WaitUntilIdle();
    EXPECT_EQ(AdjustAnalytics::GetADID(), "adid-42");
    EXPECT_TRUE(logs().Contains("ADID retrieved: ===========adid-42"));
    // The app secret goes nowhere.
    for (const auto& line : logs().Messages()) EXPECT_EQ(line.find("1234567890"), std::string::npos) << line;
}

TEST_F(AttributionTest, TheOaidIsReadOnlyOnHuawei) {
    AdjustAnalytics::Init(false, "", "huawei");
    EXPECT_EQ(Platform::Android::Bridge::CallCount(kOaidClass, "readOaid"), 1);
    // Passing false as the first argument selects Production; the test above passes true and gets
    // Sandbox.
    EXPECT_EQ(AdjustStandIn::Started()->environment, Platform::Adjust::Environment::Production);
}

TEST_F(AttributionTest, EventsWaitForTheStart) {
    D::SetEnable(true);
    // Calls made before Init are dropped, not queued: after Init the test counts three events and
    // one global parameter, which leaves no room for these.
    AdjustAnalytics::TraceEvent("tok001");
    AdjustAnalytics::TracePurchase("tok002", 1.5f);
    AdjustAnalytics::AddSessionCallbackParameter("user_id", "9");
    AdjustAnalytics::OnApplicationPause(true);
    EXPECT_TRUE(AdjustStandIn::Events().empty());
    EXPECT_TRUE(AdjustStandIn::GlobalParameters().empty());
    EXPECT_TRUE(logs().Contains("!AdjustInited TraceEventAdjust name: tok001 Adjust not init?"));
    EXPECT_TRUE(logs().Contains("!AdjustInited AddSessionCallbackParameter key: user_id value: 9"));

    AdjustAnalytics::Init(true, "", "gplay");
    AdjustAnalytics::TraceEvent("tok001");
    AdjustAnalytics::TraceEvent("tok003", "level", 2.5);
    AdjustAnalytics::TracePurchase("tok002", 1.5f);
    AdjustAnalytics::AddSessionCallbackParameter("user_id", "9");
    AdjustAnalytics::OnApplicationPause(true);
    AdjustAnalytics::OnApplicationPause(false);
    const auto events = AdjustStandIn::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].callbackParameters.empty());
    // The double 2.5 reaches the SDK as the text 2.5 under the caller's key.
    EXPECT_EQ(events[1].callbackParameters, (std::vector<std::pair<std::string, std::string>>{{"level", "2.5"}}));
    // 1.5 has an exact binary form, so the float passed in compares equal without a tolerance. The
    // currency is filled in by the adapter.
    EXPECT_EQ(events[2].revenue, 1.5);
    EXPECT_EQ(events[2].currency, "USD");
    EXPECT_EQ(AdjustStandIn::GlobalParameters().size(), 1u);
    // The pause sent before Init is absent; otherwise the list would begin with two pauses.
    EXPECT_EQ(AdjustStandIn::Lifecycle(), (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(AttributionTest, TheFileKeepsWhatChangedAndReadsBack) {
    AdjustAnalytics::Init(true, "", "gplay");
    Report({.network = "organic", .campaign = "spring"});
    // The file has eight lines, one for each field in a fixed order, with the word empty for a
    // field that has no value. Network is the second line and campaign the fourth.
    EXPECT_EQ(File(), "empty\norganic\nempty\nspring\nempty\nempty\nempty\nempty\n");

    // Unchanged and empty reports keep the stored fields; nothing changed, nothing is written.
    std::filesystem::remove(AdjustAnalytics::AttributionRecordPath());
    // The same network and no campaign change nothing, so the removed file is not created again,
    // while spring stays in memory.
    Report({.network = "organic"});
    EXPECT_EQ(File(), "<none>");
    EXPECT_EQ(AdjustAnalytics::AttributionInfo().network, "organic");
    EXPECT_EQ(AdjustAnalytics::AttributionInfo().campaign, "spring");

    Report({.network = "organic", .campaign = "summer\nwave"});
    // The line break inside the campaign is stored as a space. Kept as it was, it would make nine
    // lines and shift the fields after it.
    EXPECT_EQ(File(), "empty\norganic\nempty\nsummer wave\nempty\nempty\nempty\nempty\n");

    Restart();
    AdjustAnalytics::Init(true, "", "gplay");
    EXPECT_EQ(AdjustAnalytics::AttributionInfo().campaign, "summer wave");
    // The placeholder is read back as the literal word empty, not turned into an empty string.
    EXPECT_EQ(AdjustAnalytics::AttributionInfo().adid, "empty");
}

TEST_F(AttributionTest, AShortOrBadFileIsIgnored) {
    D::SetEnable(true);
    // Pairs of file text and the log line expected, where an empty line means that the log is not
    // checked. The first two have seven lines instead of eight, the second ending in bytes that
    // are not valid UTF-8; the third is an empty file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\nb\nc\nd\ne\nf\ng\n", ""},
        {"a\nb\nc\nd\ne\nf\n\xff\xfe\n", "LoadAttribution Exception: "},
        {"", ""},
    };
    for (const auto& [text, line] : cases) {
        Restart();
        D::SetEnable(true);
        ASSERT_TRUE(Host::WriteFileAtomically(AdjustAnalytics::AttributionRecordPath(), text));
        // Cleared so that a line logged by an earlier case cannot satisfy this one's check.
        logs().Clear();
        AdjustAnalytics::Init(true, "", "gplay");
        // Comparing with a default object shows that no field of a rejected file is kept, not even
        // the six readable ones.
        EXPECT_EQ(AdjustAnalytics::AttributionInfo(), AdjustAnalytics::AdjustAttributionInfo()) << text;
        if (!line.empty()) {
            EXPECT_TRUE(logs().Contains(line)) << text;
        }
        AdjustStandIn::Reset();
    }
}

}  // namespace
}  // namespace Qor::Testing
