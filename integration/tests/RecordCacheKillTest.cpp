// The analytics record caches under kill -9: the stream pipeline's and the log service's retry
// files each hold one whole record, none that a send has not stored is lost, and the next start
// removes what an interrupted write left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"
#include "host/testing/KillHarness.h"
#include "integration/Script/Analytics/KinesisAnalytics.h"
#include "integration/Script/Analytics/RecordPipeline.h"
#include "integration/Script/Analytics/Records/AnalyticsRecords.h"
#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"
#include "integration/Script/Analytics/SLSAnalytics.h"

namespace Qor {
namespace {

namespace fs = std::filesystem;

// The records a send has not stored yet: the newest ones.
constexpr std::uint64_t kWindow = 10;
constexpr int kGameCd = 1110;

std::string EventName(std::uint64_t n) {
    return "event " + std::to_string(n) + std::string(n % 997, 'e');
}

std::shared_ptr<UserEvent> Event(std::uint64_t n) {
    auto record = std::make_shared<UserEvent>();
    record->SetSid(static_cast<std::int64_t>(n));
    record->SetGameCd(kGameCd);
    record->SetEventName(EventName(n));
    record->JsonAttrs().Add("n", std::to_string(n));
    return record;
}

std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

struct Cache {
    RecordPipelineSettings settings;
    // The child's running pipeline (the parent's stays none).
    std::unique_ptr<RecordPipeline> pipeline;
    // The newest record traced: read back by the parent, so that a child goes on from the state
    // the files hold (a child's first round may skip a state, a kill may cut one short).
    std::uint64_t traced = 0;
    // In the parent: the starts that found a temporary of an interrupted write.
    int temporariesFound = 0;
};

// State n: the records after the newest one traced, up to record n, are traced one by one,
// numbered as the pipeline numbers them; the send of a record within the window of the newest
// one traced is refused, so it is cached, an older one is stored (its file goes). Two per-second
// updates then send the cached records again. The state read back is the newest record held;
// every record of its window must be there, whole.
Host::Testing::KillTarget CacheTarget(const std::string& name, std::shared_ptr<Cache> cache) {
    return {
        name,
        [cache](std::uint64_t n) {
            if (!cache->pipeline) {
                cache->pipeline = std::make_unique<RecordPipeline>(cache->settings);
                cache->pipeline->Start(
                    [cache](const std::string&, const std::string&, const Proto::IMessage& msg,
                            RecordPipeline::SendDone done) {
                        const auto sid = static_cast<std::uint64_t>(static_cast<const UserEvent&>(msg).Sid());
                        done({sid + kWindow <= cache->traced, {}});
                    },
                    false);
            }
            RecordPipeline& pipeline = *cache->pipeline;
            while (cache->traced < n) {
                const std::uint64_t k = ++cache->traced;
                pipeline.Trace("user_event", "body", Event(k), pipeline.NextRecordId());
            }
            pipeline.DeployCachedRecord(1.0f);
            pipeline.DeployCachedRecord(1.0f);
        },
        [cache]() -> std::optional<std::uint64_t> {
            const std::string& dir = cache->settings.cacheDir;
            std::vector<std::string> before = Files(dir);
            if (std::any_of(before.begin(), before.end(), [](const auto& f) { return Host::IsAtomicTemporary(f); }))
                ++cache->temporariesFound;
            std::erase_if(before, [](const auto& f) { return Host::IsAtomicTemporary(f); });
            // A start as the game's, then every cached record sent through all its retries, each
            // refused: nothing is stored, so only a file the pipeline cannot read goes.
            std::set<std::uint64_t> held;
            std::string fault;
            RecordPipeline pipeline(cache->settings);
            pipeline.Start(
                [&held, &fault](const std::string& logName, const std::string& parameterName,
                                const Proto::IMessage& msg, RecordPipeline::SendDone done) {
                    const auto& event = static_cast<const UserEvent&>(msg);
                    const auto n = static_cast<std::uint64_t>(event.Sid());
                    if (logName != "user_event" || parameterName != "body" || event.GameCd() != kGameCd ||
                        event.EventName() != EventName(n) || event.JsonAttrs().size() != 1)
                        fault = "record " + std::to_string(n) + " is not whole";
                    held.insert(n);
                    done({false, {}});
                },
                false);
            for (const std::string& f : Files(dir))
                if (Host::IsAtomicTemporary(f)) throw std::runtime_error("the temporary " + f + " was left");
            auto waiting = [&pipeline] {
                for (int t = 0; t < RecordPipeline::kCachedGeneration; ++t)
                    if (!pipeline.Tier(t).empty()) return true;
                return false;
            };
            while (waiting()) pipeline.DeployCachedRecord(1.0f);
            if (!fault.empty()) throw std::runtime_error(fault);
            for (const std::string& f : before)
                if (!fs::exists(fs::path(dir) / f)) throw std::runtime_error("the file " + f + " was refused");
            if (held.size() != before.size()) throw std::runtime_error("the files do not hold one record each");
            cache->traced = held.empty() ? 0 : *held.rbegin();
            if (held.empty()) return std::nullopt;
            const std::uint64_t newest = *held.rbegin();
            for (std::uint64_t n = newest > kWindow ? newest - kWindow + 1 : 1; n <= newest; ++n)
                if (!held.contains(n)) throw std::runtime_error("record " + std::to_string(n) + " was lost");
            return newest;
        },
    };
}

class RecordCacheKillTest : public Host::Testing::HostFixture {
protected:
    // The record types, as the pipelines' start registers them.
    void SetUp() override {
        HostFixture::SetUp();
        Msg_Framework_bi_kinesis_pb_client::Initlize();
    }
};

TEST_F(RecordCacheKillTest, CacheFilesKilledMidWriteHoldWholeRecordsAndLoseNone) {
    auto stream = std::make_shared<Cache>();
    stream->settings = {.label = "Kinesis",
                        .recordIdKey = "KinesisRecordId",
                        .fileNameStart = KinesisAnalytics::m_CachedRecordNameStart,
                        .cacheDir = TempDir() + "/kinesis-cache",
                        .maxRunning = KinesisAnalytics::m_MaxRunningRequestNum,
                        .streamPoolName = "KinesisBaseStream"};
    auto logs = std::make_shared<Cache>();
    logs->settings = {.label = "SLS",
                      .recordIdKey = "SLSRecordId",
                      .fileNameStart = SLSAnalytics::m_CachedRecordNameStart,
                      .cacheDir = TempDir() + "/sls-cache",
                      .maxRunning = SLSAnalytics::m_MaxRunningRequestNum,
                      .streamPoolName = "SLSBaseStream"};
    const auto report = Host::Testing::RunKills(
        {CacheTarget("stream record cache", stream), CacheTarget("log record cache", logs)}, {.kills = 200});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 200);
    EXPECT_GT(report.midSaveOf[0], 0);
    EXPECT_GT(report.midSaveOf[1], 0);
    EXPECT_GT(report.lastRead[0], 50u);
    EXPECT_GT(report.lastRead[1], 50u);
    // Some kills cut a write short, and the start after removed its temporary.
    EXPECT_GT(stream->temporariesFound + logs->temporariesFound, 0);
}

}  // namespace
}  // namespace Qor
