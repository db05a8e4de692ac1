/*
 * Runs streaming groups against a loopback content server, frame by frame, and checks how a run
 * retries, pauses, waits for the network, suspends, cancels and resumes a partial file. A test
 * publishes bundles first, then builds a group from the manifest's records, starts it with
 * callbacks that write into an Outcome, and steps the host until one of the end callbacks has
 * fired. Trouble is arranged from outside, by making the server fail or hold requests, by
 * switching reachability or by replacing the extraction step. The server's request counts then
 * show what was really fetched, apart from what the group reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "host/loop/Time.h"
#include "host/storage/Preferences.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/Streaming/StreamingGroup.h"
#include "resources/Runtime/Streaming/StreamingManager.h"
#include "resources/tests/StreamingFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Host::NetworkReachability;

// What a group's three callbacks saw.
struct Outcome {
    // Counters rather than flags, so a callback that fires twice is noticed.
    int completed = 0;
    int errors = 0;
    std::vector<std::pair<float, float>> progress;
};

class StreamingGroupTest : public Testing::StreamingFixture {
protected:
    // The overrides and the stored preference outlive a single test object, so they are put back
    // here. Groups are cancelled before the base fixture stops the server and drops the bundles.
    void TearDown() override {
        Qor::ResourceMgr::SetBundleExtractionForTesting(nullptr);
        Qor::ResourceMgr::SetLoadTypeForTesting(std::nullopt);
        StreamingManager::CancelAllGroups();
        Host::Preferences::DeleteKey(StreamingManager::RetrieveTaskPrefKey);
        StreamingFixture::TearDown();
    }
    // Bundles "a" and "b" (a is larger), each in its own group "A"/"B"; the group "AB" holds both.
    void PublishTwo() {
        // Bytes that do not compress, so that "a" stays large in its bundle.
        std::string noise(60000, ' ');
        std::uint32_t x = 12345;
        // A small generator that depends only on the fixed seed, so the bundle is the same on each
        // run. The upper 16 bits modulo 90 pick a character from '!' to 'z': the first step gives
        // 54236, and 54236 % 90 = 56, which is 'Y'.
        for (char& c : noise) c = static_cast<char>('!' + ((x = x * 1103515245u + 12345u) >> 16) % 90);
        WriteContent("Text/a.txt", noise);
        WriteContent("Text/b.txt", std::string(3000, 'b'));
        Publish("bundle a\nText/a.txt\ngroups A;AB\nbundle b\nText/b.txt\ngroups B;AB\n");
    }
    // Needs a published manifest, since the records come from it. Refresh() works out the progress
    // from what is already on disk; without it a group reports not ready even when its bundles are
    // cached.
    std::shared_ptr<StreamingGroup> Group(const std::vector<std::string>& bundles) {
        auto group = std::make_shared<StreamingGroup>("G");
        for (const auto& b : bundles) group->AddBundleData(Record(b));
        group->Refresh();
        return group;
    }
    // The callbacks hold a reference to `out`, so it must outlive the run.
    void Retrieve(StreamingGroup& group, Outcome& out, RetrieveTiming timing = RetrieveTiming::AnyTime) {
        group.Retrieve(
            timing, [&out](float done, float total) { out.progress.emplace_back(done, total); },
            [&out] { ++out.completed; }, [&out] { ++out.errors; });
    }
    // Stops at the first end callback of either kind, so `out` must not carry counts from an
    // earlier run.
    bool Ended(const Outcome& out) {
        return StepUntil([&] { return out.completed + out.errors > 0; }, 0.02f);
    }
};

TEST_F(StreamingGroupTest, ARunDownloadsTheMissingBundlesAndTheGroupStaysReady) {
    PublishTwo();
    const auto group = Group({"a", "b"});
    EXPECT_EQ(group->GetSize(), Record("a")->bundleSize + Record("b")->bundleSize);
    EXPECT_FLOAT_EQ(group->Progress(), 0.0f);
    EXPECT_FALSE(group->IsReady());
    Outcome out;
    Retrieve(*group, out);
    EXPECT_TRUE(group->IsRetrieving());
    ASSERT_TRUE(Ended(out));
    EXPECT_EQ(out.completed, 1);
    EXPECT_EQ(group->Status(), RetrieveStatus::Completed);
    EXPECT_EQ(group->Result().Code, ErrorCode::Success);
    EXPECT_FALSE(group->IsRetrieving());
    EXPECT_TRUE(Cached("a") && Cached("b"));
    ASSERT_FALSE(out.progress.empty());
    EXPECT_FLOAT_EQ(out.progress.back().first, out.progress.back().second);
    EXPECT_TRUE(group->IsReady());
    EXPECT_TRUE(group->BundleDatas().empty());
    // Ready: a second request calls nothing back and fetches nothing.
    const auto requests = server_->Requests().size();
    // The same Outcome is reused on purpose: a stray callback would push `completed` to 2. The
    // five frames give a late one time to show up.
    Retrieve(*group, out);
    Step(5, 0.02f);
    EXPECT_EQ(out.completed, 1);
    EXPECT_EQ(server_->Requests().size(), requests);

    // A group whose bundles are all here but whose progress was never refreshed completes at once.
    auto late = std::make_shared<StreamingGroup>("late");
    late->AddBundleData(Record("a"));
    EXPECT_FALSE(late->IsReady());
    Outcome again;
    Retrieve(*late, again);
    // Checked without stepping a frame, so the callback must have come from inside Retrieve().
    EXPECT_EQ(again.completed, 1);
    EXPECT_FLOAT_EQ(late->Progress(), 1.0f);
}

TEST_F(StreamingGroupTest, ABundleFailingThreeTimesIsGivenUpAndTheRunGoesOn) {
    PublishTwo();
    const auto group = Group({"a", "b"});
    // "a" is first in the group and uses up the three failures on its own attempts, so the request
    // for "b" is the fourth and succeeds.
    server_->FailNext(3, 500);
    Outcome out;
    Retrieve(*group, out);
    ASSERT_TRUE(Ended(out));
    // One abandoned bundle is enough to end the run through the error callback, even though "b"
    // arrived.
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(group->Status(), RetrieveStatus::None);
    EXPECT_FALSE(group->IsRetrieving());
    EXPECT_EQ(server_->RequestCount(ContentPath("a")), 3u);
    EXPECT_TRUE(Cached("b")) << "the next bundle is still fetched";
    EXPECT_FALSE(Cached("a"));
    EXPECT_EQ(logs().Count("[Streaming] Failed to download bundle: a, hash: " + Record("a")->bundleHash + ", error: "),
              3);
}

TEST_F(StreamingGroupTest, EveryFailedAttemptIsFollowedByItsPauseOnTheClockTheLastOneToo) {
    PublishTwo();
    const auto group = Group({"b"});
    server_->FailNext(3, 500);
    Outcome out;
    Retrieve(*group, out);
    const std::string failed = "[Streaming] Failed to download bundle: b, ";
    std::vector<float> failures;
    for (int n = 1; n <= 3; ++n) {
        // An exact count works because the pause keeps two failures from falling into the same
        // frame.
        ASSERT_TRUE(StepUntil([&] { return logs().Count(failed) == n; }, 0.02f));
        failures.push_back(Host::Time::time());
    }
    // The next attempt cannot start before the pause of the one before has passed.
    EXPECT_GE(failures[1] - failures[0], 0.5f);
    EXPECT_GE(failures[2] - failures[1], 0.5f);
    // After the third nothing waits for the network any more: the run gives up on the frame the
    // pause ends (one frame of yield, then 500 ms of frames of 20 ms).
    int frames = 0;
    // The cap of 100 frames, 2 seconds of host time, ends the loop if the run never gives up.
    while (out.errors == 0 && frames < 100) {
        EXPECT_EQ(out.completed, 0);
        EXPECT_TRUE(group->IsRetrieving()) << frames;
        Step(1, 0.02f);
        ++frames;
    }
    EXPECT_EQ(out.errors, 1);
    // 500 ms at 20 ms a frame is 25 frames, the least the pause can take. The upper bound leaves
    // three more for the yield and for rounding in the summed frame times.
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 28);
    EXPECT_EQ(server_->RequestCount(ContentPath("b")), 3u);
    EXPECT_EQ(group->Result().Target, "b");
}

TEST_F(StreamingGroupTest, AnAttemptThatEndsOfflineDoesNotCount) {
    PublishTwo();
    const auto group = Group({"b"});
    server_->FailNext(3, 500);
    Outcome out;
    Retrieve(*group, out);
    // Waits for the third request to reach the server, not for its failure to be logged, so the
    // network can be cut while that attempt is still open.
    ASSERT_TRUE(StepUntil([&] { return server_->RequestCount(ContentPath("b")) == 3; }, 0.02f));
    // The third answer is read on a later frame, however long it takes to arrive: the attempt
    // surely ends offline, and the frames after it cover its pause before the next try.
    Host::Reachability::Set(NetworkReachability::NotReachable);
    ASSERT_TRUE(StepUntil([&] { return logs().Count("[Streaming] Failed to download bundle: b, ") == 3; }, 0.02f));
    // 100 frames are 2 seconds, four times the pause, so a run that had counted the third failure
    // would have reported its error by now.
    Step(100, 0.02f);
    EXPECT_EQ(out.completed + out.errors, 0) << "waits for the network";
    EXPECT_EQ(server_->RequestCount(ContentPath("b")), 3u);
    // Mobile data is enough here because Retrieve() defaults to RetrieveTiming::AnyTime. The three
    // arranged failures are spent, so the fourth request succeeds.
    Host::Reachability::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(Ended(out));
    EXPECT_EQ(out.completed, 1);
    EXPECT_EQ(server_->RequestCount(ContentPath("b")), 4u);
}

TEST_F(StreamingGroupTest, AFailedExtractionIsNotRetriedAndDiskFullStopsTheRun) {
    struct Case {
        std::string first, second;
        std::int32_t code;
        ErrorCode expected;
        RetrieveStatus status;
        bool secondFetched;
    };
    for (const char* name : {"a", "b", "c", "d"}) WriteContent(std::string("Text/") + name + ".txt", name);
    Publish("bundle a\nText/a.txt\nbundle b\nText/b.txt\nbundle c\nText/c.txt\nbundle d\nText/d.txt\n");
    // Each row has its own pair of bundles, so what the first row left in the cache cannot affect
    // the second. A full disk ends the run before "b" is fetched; the other error lets it go on to
    // "d" and still end as completed.
    for (const Case& c : {Case{"a", "b", HResult::ERROR_DISK_FULL, ErrorCode::DiskFull, RetrieveStatus::None, false},
                          Case{"c", "d", HResult::E_FAIL, ErrorCode::IOException, RetrieveStatus::Completed, true}}) {
        SCOPED_TRACE(c.first);
        // Changes the manifest's shared record, which sends this bundle through the extraction
        // hook; its partner stays unmarked, so one extraction is expected in total.
        Record(c.first)->isStreamedAssets = true;
        int extractions = 0;
        const std::int32_t code = c.code;
        // The hook refers to this iteration's counter, so the run must have ended before the
        // iteration does. The next row installs its own hook and TearDown() removes the last.
        Qor::ResourceMgr::SetBundleExtractionForTesting([&extractions, code](const std::string&) -> Host::Task<bool> {
            ++extractions;
            throw SystemError("no room", code);
            // Not reached, but it makes the lambda a coroutine, so the exception travels in the
            // returned task instead of leaving the call itself.
            co_return false;
        });
        const auto group = Group({c.first, c.second});
        Outcome out;
        Retrieve(*group, out);
        ASSERT_TRUE(Ended(out));
        EXPECT_EQ(extractions, 1);
        EXPECT_EQ(server_->RequestCount(ContentPath(c.first)), 1u);
        EXPECT_EQ(Cached(c.second), c.secondFetched);
        EXPECT_EQ(group->Status(), c.status);
        if (c.status == RetrieveStatus::None) {
            EXPECT_EQ(out.errors, 1);
            EXPECT_EQ(group->Result().Code, c.expected);
            EXPECT_EQ(group->Result().Target, c.first);
        } else {
            EXPECT_EQ(out.completed, 1);
        }
    }
}

TEST_F(StreamingGroupTest, ASuspendedRunHoldsBeforeItsNextAttemptUntilResumed) {
    PublishTwo();
    // Starting offline keeps the run waiting before its first attempt, so the suspension is in
    // place before a request can go out.
    Host::Reachability::Set(NetworkReachability::NotReachable);
    const auto group = Group({"b"});
    Outcome out;
    Retrieve(*group, out);
    group->SuspendRetrieve();
    EXPECT_EQ(group->Status(), RetrieveStatus::Suspended);
    Host::Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    // 30 frames are 0.6 seconds with the network back; the suspension alone holds the run now.
    Step(30, 0.02f);
    EXPECT_EQ(server_->RequestCount(ContentPath("b")), 0u);
    group->ResumeRetrieve();
    EXPECT_EQ(group->Status(), RetrieveStatus::Retrieving);
    ASSERT_TRUE(Ended(out));
    EXPECT_EQ(out.completed, 1);
}

TEST_F(StreamingGroupTest, CancellingDuringAWaitReportsUserCancelUnlessANewerRunTookOver) {
    PublishTwo();
    Host::Reachability::Set(NetworkReachability::NotReachable);
    const auto group = Group({"b"});
    Outcome out;
    Retrieve(*group, out);
    Step(3, 0.02f);
    group->CancelRetrieve();
    // The state changes at once, while the error callback waits until the run itself wakes up and
    // sees the cancellation.
    EXPECT_FALSE(group->IsRetrieving());
    EXPECT_EQ(out.errors, 0) << "on a later frame";
    ASSERT_TRUE(Ended(out));
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(group->Result().Code, ErrorCode::UserCancel);
    EXPECT_EQ(group->Result().Error, "Player Cancelled.");
    EXPECT_EQ(group->Status(), RetrieveStatus::None);

    // Cancelled and retrieved again in one frame: the old run's wind-down leaves the new run alone.
    Outcome first, second;
    Retrieve(*group, first);
    Step(2, 0.02f);
    group->CancelRetrieve();
    Retrieve(*group, second);
    Step(5, 0.02f);
    // The replaced run stays silent: it reports neither an error nor a completion, here or after
    // the second run has ended.
    EXPECT_EQ(first.errors + first.completed, 0);
    EXPECT_TRUE(group->IsRetrieving());
    EXPECT_EQ(group->Status(), RetrieveStatus::Retrieving);
    Host::Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Ended(second));
    EXPECT_EQ(second.completed, 1);
    EXPECT_EQ(first.errors + first.completed, 0);
}

TEST_F(StreamingGroupTest, ABundleAnotherGroupFetchedMeanwhileCountsItsFullSize) {
    PublishTwo();
    // The hold covers one request, so the other group's download of "b" passes freely.
    const auto group = Group({"a", "b"});
    // "a" is held mid-transfer while another group fetches "b".
    server_->HoldNext(1, 100);
    Outcome out;
    Retrieve(*group, out);
    // Asks with a zero timeout so that the wait does not block: frames have to keep running for
    // the download to get as far as the hold.
    ASSERT_TRUE(StepUntil([&] { return server_->WaitForHeld(1, std::chrono::milliseconds(0)); }, 0.02f));
    const auto other = Group({"b"});
    Outcome fetched;
    Retrieve(*other, fetched);
    ASSERT_TRUE(Ended(fetched));
    EXPECT_EQ(fetched.completed, 1);
    server_->Release();
    ASSERT_TRUE(Ended(out));
    EXPECT_EQ(out.completed, 1);
    // The single request is the other group's. The first run finds "b" cached when it gets there
    // and adds its size, which is why its progress still ends at the total of both.
    EXPECT_EQ(server_->RequestCount(ContentPath("b")), 1u) << "counted without a download";
    const auto total = static_cast<float>(Record("a")->bundleSize + Record("b")->bundleSize);
    ASSERT_FALSE(out.progress.empty());
    EXPECT_FLOAT_EQ(out.progress.back().first, total);
    EXPECT_FLOAT_EQ(out.progress.back().second, total);
}

TEST_F(StreamingGroupTest, ASuspendedTransferKeepsItsPartialFileAndResumesItWithARange) {
    PublishTwo();
    const auto record = Record("a");
    const std::int64_t size = record->bundleSize;
    // Makes sure that a good part of the bundle is still missing when the server holds after 8192
    // bytes.
    ASSERT_GT(size, 20000);
    const auto group = Group({"a"});
    server_->HoldNext(1, 8192);
    Outcome out;
    Retrieve(*group, out);
    // Progress from the disk counts what the partial file holds.
    ASSERT_TRUE(StepUntil([&] { return StreamingGroup::GetBundleUnDownloadedSize(*record) <= size - 8192; }, 0.02f));
    group->SuspendRetrieve();
    // Lets the suspension take hold before the server sends on; otherwise the transfer could run
    // to its end.
    Step(10, 0.02f);
    server_->Release();
    Step(20, 0.02f);
    EXPECT_EQ(out.completed + out.errors, 0);
    EXPECT_FALSE(Cached("a"));
    // Measured rather than assumed, because more than the first 8192 bytes may have reached the
    // disk.
    const std::int64_t missing = StreamingGroup::GetBundleUnDownloadedSize(*record);
    EXPECT_LE(missing, size - 8192) << "the partial file stays";
    group->Refresh();
    // With a size of 40960 and 8192 bytes on disk, 32768 are missing and the progress is 1 - 0.8 =
    // 0.2.
    EXPECT_FLOAT_EQ(group->Progress(), 1.0f - static_cast<float>(missing) / static_cast<float>(size));
    EXPECT_FALSE(group->IsReady());

    group->ResumeRetrieve();
    ASSERT_TRUE(Ended(out));
    EXPECT_EQ(out.completed, 1);
    EXPECT_TRUE(Cached("a"));
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The range starts at the first missing byte: with 8192 bytes kept it reads "bytes=8192-". Two
    // requests in total mean that the resumed run did not start over.
    EXPECT_EQ(requests.back().range, "bytes=" + std::to_string(size - missing) + "-");
}

TEST_F(StreamingGroupTest, LoadingPlainAssetsMakesEveryGroupReady) {
    PublishTwo();
    Qor::ResourceMgr::SetLoadType(AssetType::LocalAsset);
    EXPECT_EQ(Qor::ResourceMgr::LoadType(), AssetType::RemoteBundle) << "the setter does nothing";
    const auto group = Group({"a", "b"});
    EXPECT_FALSE(group->IsReady(true));
    // The testing override is what really switches the type; with it in place readiness no longer
    // depends on the cache.
    Qor::ResourceMgr::SetLoadTypeForTesting(AssetType::LocalAsset);
    EXPECT_TRUE(group->IsReady());
    EXPECT_TRUE(group->IsReady(true));
    // No group here has this name, yet it counts as ready, and the log check further down shows
    // that no lookup complained.
    EXPECT_TRUE(StreamingManager::IsGroupReady("any"));
    EXPECT_TRUE(StreamingManager::IsGroupsInit());
    Outcome out;
    Retrieve(*group, out);
    Step(5, 0.02f);
    EXPECT_EQ(out.completed + out.errors, 0) << "a ready group calls nothing back";
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_FALSE(logs().Contains("not found"));
    Qor::ResourceMgr::SetLoadTypeForTesting(std::nullopt);
    // Readiness under the override is not remembered: once it is gone, the answer depends on the
    // missing bundles again.
    EXPECT_FALSE(group->IsReady(true)) << "nothing was fetched";
}

}  // namespace
