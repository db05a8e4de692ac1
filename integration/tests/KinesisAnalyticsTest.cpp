// The stream pipeline against the stand-in stream endpoint: the cap on running puts, the memory
// queue, the retry tiers and their files, the start-up scan, eviction, and what bad files get.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include "host/storage/AtomicFile.h"
#include "host/storage/Preferences.h"
#include "host/testing/ManualClock.h"
#include "host/testing/services/Faults.h"
#include "integration/Script/Analytics/KinesisAnalytics.h"
#include "integration/tests/AnalyticsFixture.h"
#include "integration/tests/RecordTestSupport.h"

namespace Qor {
namespace {

using Host::Testing::Services::RecordedRequest;
using Host::Testing::Services::Reply;

std::string TargetOf(const RecordedRequest& request) {
    return request.Header("X-Amz-Target").value_or("");
}

// Two clocks run here: Second and Step move game time, while the requests run on threads in real
// time. The waiting helpers bring the two together, and an assertion made without them could look
// too early.
class KinesisAnalyticsTest : public Testing::AnalyticsFixture {
protected:
    const std::string kStream = "bi_client_pb";
    const std::string kEvent = QorConfig::KinesisConfig::Event_UserEvent.EventName;

    // Dereferences the current pipeline, so it may be called once Init has started one. It is
    // looked up at each call because a restart and a new Init come between uses.
    RecordPipeline& Pipeline() { return *KinesisAnalytics::Pipeline(); }
    std::string Dir() { return QorConfig::KinesisConfig::KinesisCachedDataDir(); }
    // A stream that has received nothing has no entry yet and gives an empty list, so the size can
    // be asked for before the first put.
    std::vector<Host::Testing::Services::StreamRecord> Stored() {
        const auto streams = set_->StreamRecords();
        const auto found = streams.find(kStream);
        return found == streams.end() ? std::vector<Host::Testing::Services::StreamRecord>{} : found->second;
    }
    void Trace(std::int64_t sid) { KinesisAnalytics::TraceEvent(kEvent, kStream, Event(sid)); }
    // Frames of no time until `done` holds, for up to `limit` of this machine's time: the requests'
    // threads catch up with a clock that runs ahead of them.
    void Settle(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        // Frames of no time do not move the game clock, so the limit is taken from the machine's
        // own. Running out is not reported; the caller checks its condition afterwards.
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until) {
            Step(1, 0.0f);
            // Leaves the request threads some time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Frames until `count` puts are held at the stream: a put goes out once the guest credentials
    // have come, at a later frame.
    bool Held(Host::Testing::Services::ServiceServer& stream, int count) {
        return StepUntil([&] { return stream.HeldCount() >= count; });
    }
    // Counts running puts alone: records in memory or in a tier may still be waiting when this
    // returns true.
    bool Idle() {
        return StepUntil([&] { return Pipeline().CurRunningRequestNum() == 0; });
    }
    // A stored record's Sid.
    static std::int64_t SidOf(const std::string& bytes) {
        // Tests number their events by Sid, so decoding it back tells which record a stored blob
        // is.
        UserEvent read;
        Proto::Reader reader(bytes);
        read.Decode(reader);
        return read.Sid();
    }
    // "dddd-pb_user_event".
    static bool IsPartitionKey(const std::string& key) {
        // Four digits and the 14 characters of "-pb_user_event" make 18. The length is tested
        // first, which keeps the digit range and the substr inside the string.
        return key.size() == 18 && std::all_of(key.begin(), key.begin() + 4, ::isdigit) &&
               key.substr(4) == "-pb_user_event";
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        // Files are planted before Init, when the directory may not exist yet.
        std::filesystem::create_directories(Dir());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on return. Binary mode keeps the encoded bytes unchanged.
        std::ofstream(Dir() + "/" + name, std::ios::binary) << bytes;
    }
    static std::string FileName(std::int64_t id) {
        // Four parts split by semicolons: prefix with id, partition key, stream, record type. The
        // last three are what a put needs besides the bytes.
        return "KinesisRecord_" + std::to_string(id) + ";0042-pb_user_event;bi_client_pb;UserEvent.bin";
    }
};

TEST_F(KinesisAnalyticsTest, FivePutsRunAndTheSixthWaitsForTheFirstUpdateAfterOneEnds) {
    KinesisAnalytics::Init(true);
    ASSERT_TRUE(KinesisAnalytics::Started());
    auto& stream = set_->Server("stream");
    // Set before the first Trace so that no put slips through. The sixth request is not held and
    // will be answered at once.
    stream.HoldNext("/", 5);
    for (int sid = 1; sid <= 6; ++sid) Trace(sid);
    ASSERT_TRUE(Held(stream, 5));
    EXPECT_EQ(Pipeline().CurRunningRequestNum(), 5);
    EXPECT_EQ(Pipeline().WaitingInMemory(), 1u);
    Second();  // every put still runs: the sixth stays
    EXPECT_EQ(Pipeline().WaitingInMemory(), 1u);

    stream.Release();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Stored().size(), 5u);
    // The five have ended and the sixth still waits: a finished put does not start the next one,
    // the update does.
    EXPECT_EQ(Pipeline().WaitingInMemory(), 1u);
    Second();
    // Waiting for the stored record comes first, since the running count is still zero until the
    // update has started the put.
    ASSERT_TRUE(StepUntil([&] { return Stored().size() == 6; }));
    ASSERT_TRUE(Idle());

    std::vector<std::int64_t> sids;
    for (const auto& record : Stored()) {
        EXPECT_TRUE(IsPartitionKey(record.partitionKey)) << record.partitionKey;
        sids.push_back(SidOf(record.data));
    }
    // The first five run side by side and may be stored in any order, so only the last place is
    // certain.
    EXPECT_EQ(sids.back(), 6);
    EXPECT_EQ(Pipeline().RecordId(), 6);
    // The counter is kept as text in the preferences, and a restart goes on from it.
    EXPECT_EQ(Host::Preferences::GetString("KinesisRecordId"), "6");
    // A record that is stored leaves nothing on disk.
    EXPECT_TRUE(Listing(Dir()).empty());
    EXPECT_EQ(Pipeline().CurCachedDataNum(), 0);
    EXPECT_TRUE(logs().Contains("Successfully put record with sequence HttpStatusCode: OK"));
    EXPECT_FALSE(logs().Contains(kPoolGuid));
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);
}

TEST_F(KinesisAnalyticsTest, ARecordFailingFourTimesKeepsItsFileAndComesBackAfterARestart) {
    KinesisAnalytics::Init(true);
    // The client does not repeat a 400 by itself, so each failure here is one put and four of them
    // use up the first try and all three tiers.
    set_->Server("stream").FailNext("/", 4, Reply{400, R"({"__type":"ValidationException"})"});
    const auto record = Event(77);
    KinesisAnalytics::TraceEvent(kEvent, kStream, record);
    ASSERT_TRUE(Idle());
    // Each failure moves it one tier on; the update puts it again with the next count.
    for (int tier = 0; tier < 3; ++tier) {
        // The first failure puts it in tier 0. The update tries it again, the second failure moves
        // it to tier 1 and the third to tier 2; the last turn of the loop brings the fourth.
        ASSERT_EQ(Pipeline().Tier(tier).size(), 1u) << tier;
        EXPECT_EQ(Pipeline().CurCachedDataNum(), 1);
        Second();
        ASSERT_TRUE(Idle());
    }
    // After the fourth failure no tier lists it and the cached count is zero, yet the file stays
    // for the next start.
    for (int tier = 0; tier < 3; ++tier) EXPECT_TRUE(Pipeline().Tier(tier).empty());
    EXPECT_EQ(Pipeline().CurCachedDataNum(), 0);
    EXPECT_EQ(set_->Server("stream").Requests("/").size(), 4u);
    EXPECT_TRUE(logs().Contains("Kinesis cached record over max retry times. name:"));
    EXPECT_TRUE(logs().Contains("Faild put record with Exception: BadRequest"));

    const auto files = Listing(Dir());
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(files[0].starts_with("KinesisRecord_1;")) << files[0];
    // "KinesisRecord_1;" is 16 characters long and the key 18, so the rest of the name begins at
    // 34.
    EXPECT_TRUE(IsPartitionKey(files[0].substr(16, 18))) << files[0];
    EXPECT_EQ(files[0].substr(34), ";bi_client_pb;UserEvent.bin");
    // The file is the encoded record and nothing more; all that describes it is in the name.
    EXPECT_EQ(*Host::ReadWholeFile(Dir() + "/" + files[0]), Testing::Encoded(*record));

    Restart();
    KinesisAnalytics::Init(false);
    // The start-up scan lists it in tier 0 again, so it has its full number of tries once more.
    EXPECT_EQ(Pipeline().Tier(0), std::deque<std::string>{files[0]});
    EXPECT_EQ(Pipeline().RecordId(), 1);
    Second();
    ASSERT_TRUE(StepUntil([&] { return Stored().size() == 1; }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Stored()[0].data, Testing::Encoded(*record));
    EXPECT_TRUE(Listing(Dir()).empty());
    // The counter went on from 1, so a new record gets 2 and cannot take the name of an older
    // file.
    Trace(1);
    EXPECT_EQ(Host::Preferences::GetString("KinesisRecordId"), "2");
}

TEST_F(KinesisAnalyticsTest, StatusesOtherThan200FailAndOnlyRepeatableFailuresAreRepeated) {
    KinesisAnalytics::Init(false);
    auto& stream = set_->Server("stream");
    // 503 three times: repeated by the client, stored at the fourth attempt, nothing cached.
    stream.FailNext("/", 3, Reply{503, "{}"});
    Trace(1);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(stream.Requests("/").size(), 4u);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Pipeline().CurCachedDataNum(), 0);

    // Six times: five repeats, then a failure that is cached.
    stream.FailNext("/", 6, Reply{503, "{}"});
    Trace(2);
    ASSERT_TRUE(Idle());
    // The counts add up over the test: 4 from the first record, then one attempt and five repeats,
    // makes 10.
    EXPECT_EQ(stream.Requests("/").size(), 10u);
    EXPECT_EQ(Pipeline().Tier(0).size(), 1u);

    // An answer of 201 is not stored either, and is not repeated.
    stream.Answer("/", Reply{201, R"({"SequenceNumber":"1"})"});
    Trace(3);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(stream.Requests("/").size(), 11u);
    // No update runs in this test, so records 2 and 3 are both still in tier 0, each with its
    // file.
    EXPECT_EQ(Pipeline().Tier(0).size(), 2u);
    EXPECT_EQ(Listing(Dir()).size(), 2u);
}

TEST_F(KinesisAnalyticsTest, AStalledPutEndsByItsTimeOutWithinSecondsOfGameTime) {
    KinesisAnalytics::Init(false);
    auto& stream = set_->Server("stream");
    stream.HoldNext("/", 1);
    Trace(1);
    ASSERT_TRUE(Held(stream, 1));
    // The first attempt gets no answer: the client gives up on it and tries again, and the second
    // is answered.
    int seconds = 0;
    // Each turn moves game time by a second and then gives the client's thread up to half a second
    // of real time to send its next attempt. The bound of 120 ends the loop if none comes.
    while (stream.Requests("/").size() < 2 && seconds < 120) {
        Second();
        ++seconds;
        Settle([&] { return stream.Requests("/").size() >= 2; }, std::chrono::milliseconds(500));
    }
    // The seconds are game time and cover the time-out together with any pause before the second
    // attempt.
    EXPECT_LE(seconds, 15) << "a stalled attempt waited " << seconds << " s";
    ASSERT_TRUE(StepUntil([&] { return Stored().size() == 1; }));
}

TEST_F(KinesisAnalyticsTest, UnderFaultsEveryTracedRecordReachesTheStreamOnceWhole) {
    std::string error;
    // The fixed seed is part of the plan, which parses into an empty result with a message if the
    // text is wrong.
    auto plan = Host::Testing::Services::FaultPlan::Parse(
        "stream:latency=20,5xx=15%,reset=6%,cut=6%,garbage=6%,stall=2%,seed=131", error);
    ASSERT_TRUE(plan) << error;
    ASSERT_TRUE(set_->SetFaults(*plan, error)) << error;
    KinesisAnalytics::Init(false);
    // Four minutes of play, a record every two seconds.
    constexpr int kRecords = 120;
    for (int sid = 1; sid <= kRecords; ++sid) {
        Trace(sid);
        for (int s = 0; s < 2; ++s) {
            Second();
            // Waits briefly and then goes on, so a slow or stalled put overlaps the records after
            // it, as it would in play.
            Settle([&] { return Pipeline().CurRunningRequestNum() == 0; }, std::chrono::milliseconds(100));
        }
    }
    int faults = 0;
    // Counted before the faults are switched off; the check further down needs at least one, or
    // the run would have shown nothing.
    for (const auto& r : set_->Server("stream").Requests()) faults += r.fault != Host::Testing::Services::Fault::None;

    // Whole again: what is left comes through the retry tiers, and what ran out of tries comes
    // back with the next start.
    set_->SetFaults({}, error);
    // A set, because a put whose answer was lost may be sent again and stored twice. Counting
    // stored records could let such a pair hide a missing one.
    const auto stored = [&] {
        std::set<std::int64_t> sids;
        for (const auto& record : Stored()) sids.insert(SidOf(record.data));
        return sids;
    };
    const auto drained = [&] {
        // A second of game time each once the running puts have ended (they take what time this
        // machine needs).
        for (int i = 0; i < 600 && Pipeline().CurCachedDataNum() + Pipeline().WaitingInMemory() > 0; ++i) {
            Second();
            Settle([&] { return Pipeline().CurRunningRequestNum() == 0; }, std::chrono::seconds(5));
        }
        // The loop ends when nothing waits any more, but the last puts may still run and are in
        // neither count.
        return Idle();
    };
    ASSERT_TRUE(drained());
    const std::size_t beforeRestart = stored().size();
    // Records that failed four times are in no tier, only on disk, so they need a new start to be
    // sent.
    Restart();
    KinesisAnalytics::Init(false);
    ASSERT_TRUE(drained());
    const auto sids = stored();
    int lost = 0;
    // Goes through the Sids that were traced, so a gap is found whatever else was stored.
    for (int sid = 1; sid <= kRecords; ++sid) lost += sids.count(sid) == 0;
    std::printf(
        "analytics soak: %d records, %zu requests, %d faults met, %zu stored before the restart, %zu puts "
        "stored, items lost: %d\n",
        kRecords, set_->Server("stream").Requests().size(), faults, beforeRestart, Stored().size(), lost);
    EXPECT_GT(faults, 0);
    EXPECT_EQ(lost, 0) << "cached " << Pipeline().CurCachedDataNum() << ", waiting " << Pipeline().WaitingInMemory()
                       << ", running " << Pipeline().CurRunningRequestNum() << ", files " << Listing(Dir()).size();
    EXPECT_TRUE(Listing(Dir()).empty());
}

TEST_F(KinesisAnalyticsTest, AnUnreachableEndpointIsAnErrorAndTheRecordIsCached) {
    // With the services stopped no answer comes at all, not even a bad status. The record has to
    // end up in the first tier just as after a refusal.
    set_->Stop();
    KinesisAnalytics::Init(false);
    Trace(1);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(logs().Contains("TraceEventKinesis name: ", Host::LogType::Error));
    EXPECT_EQ(Pipeline().Tier(0).size(), 1u);
}

TEST_F(KinesisAnalyticsTest, TheStartUpScanKeepsTheLast500RecordFilesAndDeletesTheRest) {
    const std::string bytes = Testing::Encoded(*Event(1));
    // The scan goes by names, so one set of bytes serves for all 503 files.
    for (int id = 1; id <= 503; ++id) WriteFile(FileName(id), bytes);
    // Each name misses the pattern in its own way: neither prefix nor ending, an unfinished
    // write's ending, another prefix. The scan deletes them all.
    for (const char* other : {"notes.txt", "KinesisRecord_9.bin.tmp1-1", "SLSRecord_1;a;b;UserEvent.bin"})
        WriteFile(other, "x");
    // Kept in the order of the listing and not sorted, since the scan's choice follows that order:
    // of 503 names the first 3 go and 500 stay.
    std::vector<std::string> records;
    for (const std::string& name : Listing(Dir()))
        if (name.starts_with("KinesisRecord_") && name.ends_with(".bin")) records.push_back(name);
    ASSERT_EQ(records.size(), 503u);

    KinesisAnalytics::Init(false);
    const std::deque<std::string> kept(records.begin() + 3, records.end());
    EXPECT_EQ(Pipeline().Tier(0), kept);
    EXPECT_EQ(Pipeline().CurCachedDataNum(), 500);
    auto left = Listing(Dir());
    // The order was checked on the tier already; here both sides are sorted so that just the set
    // of files left is compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST_F(KinesisAnalyticsTest, BadCacheFilesAreDeletedWithTheirLine) {
    const std::string good = Testing::Encoded(*Event(5));
    // One kind of damage per case: a name with a part missing, bytes that do not decode, a record
    // type nobody knows. The first and last carry good bytes, so the name alone makes them fail.
    const struct {
        std::string name;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"KinesisRecord_3;0001-pb_user_event;UserEvent.bin", good,
         "Kinesis cached data wrong, cannot get correct origin data, Delete this file "
         "KinesisRecord_3;0001-pb_user_event;UserEvent.bin"},
        {FileName(4), good.substr(0, good.size() - 3), "load cached data failed : "},
        {FileName(5), Testing::Hex("10 ff ff ff ff ff ff ff ff ff ff 01"), "load cached data failed : "},
        {FileName(6), Testing::Hex("42 7f 61"), "load cached data failed : "},
        {"KinesisRecord_7;0001-pb_user_event;bi_client_pb;NoSuchRecord.bin", good,
         "[KinesisAnalytics] load cached data failed : " + Dir() +
             "/KinesisRecord_7;0001-pb_user_event;bi_client_pb;NoSuchRecord.bin , be deleted, e = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        KinesisAnalytics::Init(false);
        // Init only lists the file. It is opened at the update below, so clearing here leaves the
        // lines which that load writes.
        logs().Clear();
        Second();
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(logs().Contains(c.line, Host::LogType::Error));
        EXPECT_TRUE(Listing(Dir()).empty());
        // Nothing of a bad file reaches the stream, not even the part that could be read.
        EXPECT_TRUE(Stored().empty());
        // Each case needs a pipeline of its own, and Init refuses to start while one exists.
        Restart();
    }
}

TEST_F(KinesisAnalyticsTest, AFileKeepsItsOwnNameThroughItsRetriesEvenOneItsValuesWouldNotMake) {
    // Read as a number, 0042 is 42, and a name built again from the values would say
    // KinesisRecord_42. Moving or deleting by that name would miss the file, so the name itself
    // has to be carried along.
    const std::string name = "KinesisRecord_0042;0001-pb_user_event;bi_client_pb;UserEvent.bin";
    WriteFile(name, Testing::Encoded(*Event(1)));
    KinesisAnalytics::Init(false);
    set_->Server("stream").FailNext("/", 1, Reply{400, "{}"});
    Second();
    ASSERT_TRUE(Idle());
    // One failure moved the name from tier 0 to tier 1 with every character kept.
    EXPECT_EQ(Pipeline().Tier(1), std::deque<std::string>{name});
    EXPECT_EQ(Listing(Dir()), std::vector<std::string>{name});
    Second();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Stored().size(), 1u);
    // The delete after the successful put found the file by that same name.
    EXPECT_TRUE(Listing(Dir()).empty());
}

TEST_F(KinesisAnalyticsTest, EvictionDeletesOnlyHeldFilesAndNeverARunningPutsFile) {
    const std::string bytes = Testing::Encoded(*Event(1));
    // Exactly as many as the cache holds, so the next record over the limit forces an eviction.
    for (int id = 1; id <= 500; ++id) WriteFile(FileName(id), bytes);
    KinesisAnalytics::Init(false);
    // A copy from before the first update: tier[0] is the file about to be put, tier[1] the oldest
    // one left.
    const std::deque<std::string> tier = Pipeline().Tier(0);
    ASSERT_EQ(tier.size(), 500u);
    auto& stream = set_->Server("stream");
    // More than the five that can run, so no put of this test ends before Release.
    stream.HoldNext("/", 10);
    Second();  // the first file's record is put and held
    ASSERT_TRUE(Held(stream, 1));
    for (int sid = 1; sid <= 4; ++sid) Trace(sid);  // five running
    ASSERT_TRUE(Held(stream, 5));
    Trace(5);  // waits in memory: 500 held
    // 499 files in the tier and one record in memory. The five running puts are not counted, the
    // one made from a file included.
    EXPECT_EQ(Pipeline().CurCachedDataNum(), 500);
    logs().Clear();
    Trace(6);  // one more: the oldest held file goes, not the running put's
    // The sixth record would make 501, so tier[1] is dropped: 498 files and two in memory are 500
    // again.
    EXPECT_EQ(Pipeline().CurCachedDataNum(), 500);
    EXPECT_EQ(Pipeline().WaitingInMemory(), 2u);
    EXPECT_TRUE(std::filesystem::exists(Dir() + "/" + tier[0]));
    EXPECT_FALSE(std::filesystem::exists(Dir() + "/" + tier[1]));
    // One more than the 498 held, because the running put's file is still on disk. It is needed if
    // that put fails.
    EXPECT_EQ(Listing(Dir()).size(), 499u);
    // Eviction is normal work and writes neither an error nor a warning.
    EXPECT_EQ(logs().Count("", Host::LogType::Error) + logs().Count("", Host::LogType::Warning), 0);
    stream.Release();
    ASSERT_TRUE(Idle());
}

TEST_F(KinesisAnalyticsTest, WaitingRecordsLeaveMemoryOldestFirst) {
    KinesisAnalytics::Init(false);
    auto& stream = set_->Server("stream");
    stream.HoldNext("/", 5);
    // Five run and 500 wait in memory, which is just the limit.
    for (int sid = 1; sid <= 505; ++sid) Trace(sid);
    ASSERT_TRUE(Held(stream, 5));
    EXPECT_EQ(Pipeline().WaitingInMemory(), 500u);
    Trace(506);  // the oldest waiting record (6) is dropped
    EXPECT_EQ(Pipeline().WaitingInMemory(), 500u);
    EXPECT_EQ(Pipeline().CurCachedDataNum(), 500);
    stream.Release();
    ASSERT_TRUE(Idle());
    Second();
    ASSERT_TRUE(StepUntil([&] { return Stored().size() == 6; }));
    // Record 6 was dropped, so the first one out of memory is 7.
    EXPECT_EQ(SidOf(Stored().back().data), 7);
    ASSERT_TRUE(Idle());
}

TEST_F(KinesisAnalyticsTest, WithoutAServicesFileThereIsNoStreamToReachAndNothingStarts) {
    // A missing services file is a normal setup here: Init leaves the pipeline unstarted and logs
    // no error.
    RestartHost();  // no services file; the settings would not even be read
    KinesisAnalytics::Init(false);
    EXPECT_FALSE(KinesisAnalytics::Started());
    EXPECT_FALSE(logs().Contains("", Host::LogType::Error));
    Trace(1);
    // A frame in which a put could have gone out, so the empty request list means something.
    Step(1, 0.0f);
    EXPECT_TRUE(set_->Server("stream").Requests().empty());
}

TEST_F(KinesisAnalyticsTest, GuestCredentialsAreKeptUntilShortlyBeforeTheyExpireAndThenRenewed) {
    // Created before Init, so that the first credentials are already judged by the clock the test
    // moves.
    Host::Testing::ManualClock clock(Host::Clock::UtcUnixMilliseconds());
    KinesisAnalytics::Init(false);
    auto& identity = set_->Server("identity");
    // Puts one record and returns how many sets of credentials have been issued so far. The sid
    // doubles as the expected number of stored records, so the calls have to count up from 1.
    const auto put = [&](std::int64_t sid) {
        Trace(sid);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // one.
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Stored().size(), static_cast<std::size_t>(sid));
        // The put's signature names the newest credentials the identity service issued.
        const auto issued = set_->IssuedStreamCredentials();
        const std::string authorization = set_->Server("stream").Requests("/").back().Header("Authorization").value();
        EXPECT_NE(authorization.find("Credential=" + issued.back().accessKeyId + "/"), std::string::npos);
        return issued.size();
    };
    EXPECT_EQ(put(1), 1u);
    // The first put needs two exchanges: one to get an identity, one to get credentials for it.
    ASSERT_EQ(identity.Requests("/").size(), 2u);
    EXPECT_EQ(TargetOf(identity.Requests("/")[0]), "AWSCognitoIdentityService.GetId");
    EXPECT_NE(identity.Requests("/")[0].body.find(kPoolGuid), std::string::npos);
    EXPECT_EQ(TargetOf(identity.Requests("/")[1]), "AWSCognitoIdentityService.GetCredentialsForIdentity");

    clock.Advance(54 * 60'000);  // six minutes before they expire: still kept
    // Six minutes left is still enough and four is not, so renewal begins somewhere between the
    // two.
    EXPECT_EQ(put(2), 1u);
    EXPECT_EQ(identity.Requests("/").size(), 2u);
    clock.Advance(2 * 60'000);  // four minutes before: renewed for the same identity
    EXPECT_EQ(put(3), 2u);
    // One request more, not two: the identity is kept and just its credentials are fetched again.
    ASSERT_EQ(identity.Requests("/").size(), 3u);
    EXPECT_EQ(TargetOf(identity.Requests("/")[2]), "AWSCognitoIdentityService.GetCredentialsForIdentity");
    clock.Advance(61 * 60'000);  // past their end
    EXPECT_EQ(put(4), 3u);

    // Ended early by the service: the put is refused, the record waits, and the next put renews.
    set_->ExpireStreamCredentials();
    logs().Clear();
    // By the client's clock these credentials are still good, so it signs with them and learns of
    // their end from the refusal.
    Trace(5);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(logs().Count("The stream refused the request's credentials or signature: ExpiredTokenException",
                           Host::LogType::Error),
              1);
    EXPECT_EQ(Pipeline().Tier(0).size(), 1u);
    EXPECT_EQ(Stored().size(), 4u);
    Second();
    ASSERT_TRUE(StepUntil([&] { return Stored().size() == 5; }));
    ASSERT_TRUE(Idle());
    // The first set, the early renewal, the one after 61 minutes and the one after the refusal.
    EXPECT_EQ(set_->IssuedStreamCredentials().size(), 4u);
    EXPECT_TRUE(Listing(Dir()).empty());
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 1);
    for (const auto& issued : set_->IssuedStreamCredentials()) {
        EXPECT_FALSE(logs().Contains(issued.secretKey));
        EXPECT_FALSE(logs().Contains(issued.sessionToken));
    }
}

TEST_F(KinesisAnalyticsTest, BadCredentialAnswersAreOneErrorEachAndTheRecordsWaitInTheCache) {
    Host::Testing::ManualClock clock(Host::Clock::UtcUnixMilliseconds());
    KinesisAnalytics::Init(false);
    // A good first exchange leaves an identity behind, so the cases below begin with the request
    // for credentials.
    Trace(1);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(Stored().size(), 1u);
    auto& identity = set_->Server("identity");
    // Wraps the given fields into an otherwise well-formed answer, so each case is wrong in one
    // place.
    const auto credentials = [&](const std::string& fields) {
        return Reply{200, R"({"IdentityId":"us-west-2:x","Credentials":{)" + fields + "}}"};
    };
    // The answer gives its expiration in seconds, while the clock counts milliseconds.
    const std::string later = std::to_string(Host::Clock::UtcUnixMilliseconds() / 1000 + 7200 + 3600);
    // The order matters at the end: the refusal makes the pipeline forget its identity, which is
    // why the last case is asked through GetId.
    const struct {
        const char* name;
        Reply answer;
        std::string line;
        // Null where the operation asked for is not checked.
        const char* target;
    } cases[] = {
        {"not JSON", Reply{200, "Credentials: none"}, "GetCredentialsForIdentity holds no usable credentials",
         "AWSCognitoIdentityService.GetCredentialsForIdentity"},
        {"no credentials", Reply{200, R"({"IdentityId":"us-west-2:x"})"}, "holds no usable credentials", nullptr},
        {"no session token",
         credentials(R"("AccessKeyId":"ASIA0000000000000001","SecretKey":"s","Expiration":)" + later),
         "holds no usable credentials", nullptr},
        {"a key id that would break the header",
         credentials(R"("AccessKeyId":"ASIA0000 0000/0001","SecretKey":"s","SessionToken":"t","Expiration":)" + later),
         "holds no usable credentials", nullptr},
        {"an expiration that is no number",
         credentials(R"("AccessKeyId":"ASIA0000000000000001","SecretKey":"s","SessionToken":"t","Expiration":"soon")"),
         "holds no usable credentials", nullptr},
        {"expired already",
         credentials(R"("AccessKeyId":"ASIA0000000000000001","SecretKey":"s","SessionToken":"t","Expiration":1000)"),
         "the identity service's credentials have expired already", nullptr},
        // A refusal of the identity: the next exchange asks for a new one.
        {"identity refused", Reply{400, R"({"__type":"com.example#NotAuthorizedException","message":"gone\n"})"},
         "the identity service refused GetCredentialsForIdentity: NotAuthorizedException: gone?", nullptr},
        {"no usable identity", Reply{200, R"({"IdentityId":5})"}, "answer to GetId names no usable identity",
         "AWSCognitoIdentityService.GetId"},
    };
    std::size_t waiting = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the first case would sign with the credentials still kept and ask for nothing.
        clock.Advance(60 * 60'000);  // the kept credentials are due
        identity.FailNext("/", 1, c.answer);
        // The difference is exactly one: a bad answer is not asked for again within the same put.
        const std::size_t asked = identity.Requests("/").size();
        logs().Clear();
        Trace(static_cast<std::int64_t>(2 + waiting));
        ASSERT_TRUE(Idle());
        EXPECT_EQ(logs().Count("", Host::LogType::Error), 1);
        EXPECT_EQ(logs().Count("Exception: No guest credentials: the identity service", Host::LogType::Error), 1);
        // For the refused identity the line has the error type without what stands before the "#",
        // and the line break in the message became a question mark, so the answer cannot split the
        // log line.
        EXPECT_EQ(logs().Count(c.line, Host::LogType::Error), 1);
        EXPECT_EQ(identity.Requests("/").size(), asked + 1);
        if (c.target) {
            EXPECT_EQ(TargetOf(identity.Requests("/").back()), c.target);
        }
        // Goes up by one per case. No update runs in the loop, so all the records stay in the
        // first tier.
        EXPECT_EQ(Pipeline().Tier(0).size(), ++waiting);
        EXPECT_EQ(Stored().size(), 1u);
    }
    // The service answers well again: the waiting records go out through the retry tier.
    for (int s = 0; s < 30 && Stored().size() < 1 + waiting; ++s) {
        // The updates send the waiting records out, and the loop is bounded in case they never all
        // arrive.
        Second();
        ASSERT_TRUE(Idle());
    }
    // The first record and the eight from the cases.
    EXPECT_EQ(Stored().size(), 1 + waiting);
    EXPECT_TRUE(Listing(Dir()).empty());
}

TEST_F(KinesisAnalyticsTest, ASignatureTheStreamRefusesIsOneErrorAndTheRecordWaitsInTheCache) {
    // Scoped to a region the stream is not in: its signature does not verify there.
    kinesis_->region = "us-west-2;us-east-1";
    // The settings are read here, so the region has to be changed before.
    KinesisAnalytics::Init(false);
    Trace(1);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 1);
    EXPECT_TRUE(
        logs().Contains("Exception: The stream refused the request's credentials or signature: "
                        "InvalidSignatureException",
                        Host::LogType::Error));
    // A refused signature is not repeated by the client, unlike a 503: the same request would be
    // refused again.
    EXPECT_EQ(set_->Server("stream").Requests("/").size(), 1u);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Pipeline().Tier(0).size(), 1u);
    EXPECT_EQ(Listing(Dir()).size(), 1u);
    // The refused credentials are not used again: the retry asks for new ones.
    Second();
    ASSERT_TRUE(Idle());
    // One set for each put, since the refusal discarded the first. The region is still wrong, so
    // the second put fails too and the record moves on to tier 1.
    EXPECT_EQ(set_->IssuedStreamCredentials().size(), 2u);
    EXPECT_EQ(Pipeline().Tier(1).size(), 1u);
}

TEST_F(KinesisAnalyticsTest, SettingsAreCheckedAndNotStartedRecordsAreOnlyNumbered) {
    kinesis_->poolId.clear();
    KinesisAnalytics::Init(true);
    EXPECT_TRUE(
        logs().Contains("[KinesisAnalytics] Some Param is Null! poolId = , region = us-west-2", Host::LogType::Error));
    EXPECT_FALSE(KinesisAnalytics::Started());
    // Even without a pipeline the record takes a number and the counter is saved; the record
    // itself is neither sent nor cached.
    Trace(1);
    EXPECT_TRUE(logs().Contains("-pb_user_event Kinesis not init?"));
    EXPECT_EQ(Host::Preferences::GetString("KinesisRecordId"), "1");
    Step(1, 0.0f);
    EXPECT_TRUE(set_->Server("stream").Requests().empty());

    kinesis_->poolId = std::string("us-west-2:") + kPoolGuid;
    // The setting must split at the semicolon into exactly two regions, so three are refused as
    // well.
    kinesis_->region = "us-east-1;us-west-2;eu-west-1";
    KinesisAnalytics::Init(false);
    EXPECT_TRUE(logs().Contains("[KinesisAnalytics] regs == null || regs.Length != 2!", Host::LogType::Error));
    kinesis_->region = "us-east-1;us-west-2";
    // An Init that failed on its settings leaves nothing behind that would stop a later one with
    // good settings; the one after this is refused because a client exists.
    KinesisAnalytics::Init(false);
    EXPECT_TRUE(KinesisAnalytics::Started());
    KinesisAnalytics::Init(false);
    EXPECT_TRUE(
        logs().Contains("[KinesisAnalytics] InitKinesis KinesisClient != null Aready Init?", Host::LogType::Error));
    EXPECT_FALSE(logs().Contains(kPoolGuid));

    // The number gives four digits: 0.0042 times 10000 is 42, padded to 0042.
    EXPECT_EQ(KinesisAnalytics::PartitionKey("pb_user_event", 0.0042), "0042-pb_user_event");
    // The upper end wraps to 0000 and does not grow to five digits, which would break the
    // 18-character form.
    EXPECT_EQ(KinesisAnalytics::PartitionKey("pb_user_event", 1.0), "0000-pb_user_event");
    // 9999.9 is cut off, not rounded up.
    EXPECT_EQ(KinesisAnalytics::PartitionKey("x", 0.99999), "9999-x");
}

}  // namespace
}  // namespace Qor
