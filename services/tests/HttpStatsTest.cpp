// The HTTP statistics: which requests are recorded, when the run's file is written and what it
// holds, and the upload pass against the loopback collector. The wall clock is held (the records'
// stamps); the write throttle and the upload's delay run on the host's clock, moved by steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/testing/ManualClock.h"
#include "host/testing/services/ServiceSet.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/NetStats/CacheHelper.h"
#include "services/Runtime/Utils/NetStats/HttpStatsManager.h"
#include "services/Runtime/Utils/NetStats/UploadHelper.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/tests/LoopbackServices.h"
#include "services/tests/NetworkFixture.h"

namespace {

namespace fs = std::filesystem;
using Vyn::Utils::NetStats::CacheHelper;
using Vyn::Utils::NetStats::HttpStatsManager;
using Vyn::Utils::NetStats::RequestData;
using Vyn::Utils::NetStats::UploadHelper;

constexpr std::int64_t kStart = 1'700'000'000'000;

class HttpStatsTest : public Vyn::Testing::NetworkFixture {
protected:
    std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Waits for the pool's writes with frames in which no time passes.
    bool WritesSettle(const CacheHelper& cache) {
        return StepUntil([&] { return cache.WritesInFlight() == 0; });
    }
    Host::Testing::ManualClock clock_{kStart};
};

TEST_F(HttpStatsTest, BlacklistedAndBlankRequestsAreNotCountedAndTheCountStopsAtTenThousand) {
    CacheHelper cache(kStart, TempDir() + "/stats", nullptr);
    for (const std::string url : {"https://h/sdklog/upload", "https://h/a/sdklog/batchupload", "https://h/file/upload",
                                  "https://h/upload/new?x=1", "not a url", ""})
        cache.Put(url, "Post", "collector", kStart, 200, "Succeed");
    cache.Put("https://h/ok", "Get", "", kStart, 200, "Succeed");
    EXPECT_EQ(cache.CurCollectCount(), 0);
    EXPECT_EQ(cache.QueuedCount(), 0u);

    Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    for (int i = 0; i < CacheHelper::AllowMaxCollectCount + 1; ++i) {
        if (i == CacheHelper::AllowMaxCollectCount) logs().Clear();
        cache.Put("https://h/ok", "Get", "Auth2", kStart, 200, "Succeed");
        if (i == 0) Vyn::Utils::LogUtil::SetInternalLogEnable(false);
        if (i == CacheHelper::AllowMaxCollectCount - 1) Vyn::Utils::LogUtil::SetInternalLogEnable(true);
    }
    EXPECT_EQ(cache.QueuedCount(), static_cast<std::size_t>(CacheHelper::AllowMaxCollectCount));
    EXPECT_TRUE(logs().Contains("[sdkvyn]HttpStats: current collect count has over max count."));
}

TEST_F(HttpStatsTest, RecordsAreWrittenTwentyAtATimeAtMostOnceASecond) {
    auto cache = std::make_shared<CacheHelper>(kStart, TempDir() + "/stats", &engine().pool());
    const std::string path = TempDir() + "/stats/" + std::to_string(kStart);
    const auto put = [&](int n) {
        for (int i = 0; i < n; ++i)
            cache->Put("https://h:8443/v1/mail?x=" + std::to_string(i), "Post", "MailServer", kStart - 25, 200,
                       "Succeed");
    };
    put(19);
    ASSERT_TRUE(WritesSettle(*cache));
    EXPECT_FALSE(fs::exists(path));
    put(1);
    ASSERT_TRUE(WritesSettle(*cache));
    EXPECT_EQ(Lines(path).size(), 20u);
    put(20);  // within the second: no write
    ASSERT_TRUE(WritesSettle(*cache));
    EXPECT_EQ(Lines(path).size(), 20u);
    EXPECT_EQ(cache->QueuedCount(), 20u);
    Step(1, 1.0f);
    put(1);
    ASSERT_TRUE(WritesSettle(*cache));
    EXPECT_EQ(Lines(path).size(), 40u);
    EXPECT_EQ(cache->QueuedCount(), 1u);
    EXPECT_EQ(Lines(path)[0],
              R"({"service":"mailserver","host":"h","method":"Post","path":"/v1/mail","sdk_version":"v5.8.7-1",)"
              R"("result":"Succeed","http_code":200,"req_unix_milli":1699999999975,"rsp_unix_milli":1700000000000,)"
              R"("_ua":"p_Android"})");
    const auto absent = RequestData::Create("https://[::1]:9/p", std::nullopt, "x", 1, 0, std::nullopt);
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->Host.value_or(""), "[::1]");
    EXPECT_NE(absent->ToJson().find(R"("method":null)"), std::string::npos);
    EXPECT_EQ(absent->ToString(), "RequestData: path=/p, result=, costTimeMs=" + std::to_string(kStart - 1));
}

TEST_F(HttpStatsTest, EnteringTheBackgroundWritesWhatIsQueued) {
    auto cache = HttpStatsManager::_cacheHelper();
    ASSERT_TRUE(cache);
    cache->Put("https://h/a", "Get", "auth2", kStart, 200, "Succeed");
    Vyn::V3SDKManager::Instance()->FireEvent(Vyn::V3SDKManager::V3EventType::OnApplicationEnterBackground);
    const std::string path = cache->Folder() + "/" + cache->CurProcessStatsFileName();
    ASSERT_TRUE(PumpUntil([&] { return Lines(path).size() == 1; }));
}

class StatsUploadTest : public HttpStatsTest {
protected:
    void SetUp() override {
        HttpStatsTest::SetUp();
        Host::Testing::Services::ServiceSetSettings settings;
        settings.signingKey = "loopback-signing-key";
        settings.runFolder = TempDir() + "/services";
        ASSERT_NO_FATAL_FAILURE(Vyn::Testing::UseLoopbackServices(settings, TempDir(), collector_));
        Prepare();
    }
    // The services file, the key and the client id of the running host.
    void Prepare() {
        std::string error;
        auto file = Vyn::ServicesFile::Load(TempDir() + "/services.json", error);
        ASSERT_TRUE(file) << error;
        Vyn::ServicesFile::Use(std::move(*file));
        Vyn::Utils::GlobalUtil::Slots()->sLogSecretKey.Set("loopback-signing-key");
        Vyn::SDKAppInfo::Use({"brask", "1.2.0"});
        ASSERT_NE(Vyn::V3SDKManager::Instance(), nullptr);
        folder_ = Vyn::Utils::GlobalUtil::Slots()->sHttpStatsPath.Get();
        fs::create_directories(folder_);
    }
    void File(std::int64_t ageMillis, const std::string& name = {}) {
        std::ofstream(folder_ + "/" + (name.empty() ? std::to_string(kStart - ageMillis) : name)) << "{}\n";
    }
    bool Exists(std::int64_t ageMillis) const { return fs::exists(folder_ + "/" + std::to_string(kStart - ageMillis)); }
    Host::Testing::Services::ServiceServer& Collector() { return collector_->Server("collector"); }
    // Starts the pass and lets 180 s of the host's time pass; true once `uploads` files reached the
    // collector.
    bool RunPass(std::size_t uploads) {
        HttpStatsManager::UploadFileIfNeed();
        UploadHelper::UploadFileIfNeed();  // once per run
        Step(1, UploadHelper::_sDelaySeconds - 0.01f);
        Vyn::VynThreadMgr::FixedUpdate();
        EXPECT_LT(Collector().Requests().size(), uploads) << "uploaded before 180 s";
        Step(1, 0.02f);
        return PumpUntil([&] { return Collector().Requests().size() >= uploads && !fs::exists(folder_ + "/abc"); });
    }

    std::unique_ptr<Host::Testing::Services::ServiceSet> collector_;
    std::string folder_;
};

TEST_F(StatsUploadTest, YoungFilesAreUploadedOldAndMisnamedOnesDeletedThisRunsFileKept) {
    File(UploadHelper::_sSevenDaysMillis);
    File(UploadHelper::_sSevenDaysMillis - 1);
    File(0);
    File(0, "abc");
    ASSERT_TRUE(RunPass(1));
    ASSERT_TRUE(PumpUntil([&] { return !Exists(UploadHelper::_sSevenDaysMillis - 1); }));
    EXPECT_FALSE(Exists(UploadHelper::_sSevenDaysMillis));
    EXPECT_TRUE(Exists(0));
    const auto sent = Collector().Requests().at(0);
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body, "{}\n");
    EXPECT_EQ(sent.Query("client_id").value_or(""), "brask:1.2.0");
    EXPECT_EQ(sent.Query("nonce").value_or(""), std::to_string(kStart));  // the held wall clock
    EXPECT_FALSE(sent.Header("Content-Type"));
}

TEST_F(StatsUploadTest, OnlyAConfirmedUploadDeletesTheFile) {
    struct Case {
        Host::Testing::Services::Reply reply;
    } cases[] = {{{200, R"({"success":false})"}}, {{500, R"({"success":true})"}}, {{200, R"({"other":1})"}}};
    for (const auto& c : cases) {
        RestartHost();
        UseClock();
        Prepare();
        Collector().Answer("/sdkstats/req", c.reply);
        const std::size_t before = Collector().Requests().size();
        File(1000);
        ASSERT_TRUE(RunPass(before + 1)) << c.reply.body;
        for (int i = 0; i < 5; ++i) {
            Step();
            Vyn::VynThreadMgr::FixedUpdate();
        }
        EXPECT_TRUE(Exists(1000)) << c.reply.status << " " << c.reply.body;
    }
}

}  // namespace
