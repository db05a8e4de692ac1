/*
 * Drives the streaming manager frame by frame against the fixture's server and checks which groups
 * wait, retrieve, are suspended or become ready. The manager's interface is static, so requests,
 * listeners and the saved task list belong to no test object and have to be cleared by the tests.
 * A test publishes bundles with one group each, runs Init, requests groups and then alternates the
 * manager's Update with a step of the host. Holding answers at the server freezes a transfer at a
 * known point, and setting the reachability by hand decides what the queue may start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "host/storage/Preferences.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Streaming/StreamingManager.h"
#include "resources/tests/StreamingFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Host::NetworkReachability;
using Manager = StreamingManager;

class StreamingManagerTest : public Testing::StreamingFixture {
protected:
    // Both clean-ups run before the base teardown, while the fixture is still in place. A task
    // list left in the preferences would be taken up by the next Init that finds it.
    void TearDown() override {
        Manager::CancelAllGroups();
        Host::Preferences::DeleteKey(Manager::RetrieveTaskPrefKey);
        StreamingFixture::TearDown();
    }
    // Groups "g0".."g<n-1>", each of one bundle of its own.
    void PublishGroups(int n) {
        std::string layout;
        for (int i = 0; i < n; ++i) {
            const std::string id = std::to_string(i);
            // Each text is 5000 bytes of one letter, 'a' for t0 and 'b' for t1, so no two bundles
            // have the same content.
            WriteContent("Text/t" + id + ".txt", std::string(5000, static_cast<char>('a' + i)));
            layout += "bundle b" + id + "\nText/t" + id + ".txt\ngroups g" + id + "\n";
        }
        // The empty field list sets nothing, so the limit of 4 that the first test reads does not
        // come from this file.
        WriteContent("Resources/StreamingSettings.json", R"({"asset": "Qor.StreamingSettings", "fields": {}})");
        Publish(layout);
        // Init has to follow Publish: the tests expect the groups to be known as soon as this
        // helper returns.
        Run(Manager::Init());
    }
    // One frame with the manager's step, which the asset manager's per-frame action runs in the app.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Update goes first, so that whatever it starts already gets a host step within the
            // same frame.
            Manager::Update();
            Step(1, 0.02f);
        }
    }
    bool Until(const std::function<bool()>& done) {
        return StepUntil(
            [&] {
                // StepUntil steps the host only. Without an Update in the condition, queued groups
                // would not start as others end, and the wait would run out.
                Manager::Update();
                return done();
            },
            0.02f);
    }
    int Waiting(int n) {
        int count = 0;
        // Adds each bool as 0 or 1. Only "g0" to "g<n-1>" are asked, so a group of another name is
        // not counted.
        for (int i = 0; i < n; ++i) count += Manager::IsGroupWaiting("g" + std::to_string(i));
        return count;
    }
};

TEST_F(StreamingManagerTest, FourBackgroundGroupsStartInOneUpdateAndTheFifthWhenOneEnds) {
    PublishGroups(6);
    ASSERT_EQ(Manager::AllGroups().size(), 6u);
    EXPECT_EQ(Manager::RetrieveMax(), 4);
    int completed = 0, secondListener = 0;
    // The callback refers to a local counter and is registered under the fixture's address, so it
    // has to be removed before the test returns and the counter is gone.
    Manager::OnGroupRetrieveCompleted().Add(this, [&](const std::string&) { ++completed; });
    // A listener that unregisters itself leaves the next one called.
    Manager::RegisterGroupRetrieveEvent(
        "self", "g0", nullptr, [] { Manager::UnregisterGroupRetrieveEvent("self", "g0"); }, nullptr);
    // Registered after "self" on the same group: a dispatch that lost its place when "self"
    // removed itself would skip this one and leave the count at 0.
    Manager::RegisterGroupRetrieveEvent(
        "other", "g0", nullptr, [&] { ++secondListener; }, nullptr);
    // Held, so that nothing ends before the first Update has run.
    server_->HoldNext(4, 100);
    for (int i = 0; i < 6; ++i)
        Manager::RetrieveGroup("g" + std::to_string(i), RetrieveTiming::AnyTime, RetrieveType::Background);
    // A background request only queues the group; nothing starts until an Update runs.
    EXPECT_EQ(Waiting(6), 6);
    Frame();
    // Six requests less the four allowed leaves two, and they start in the order of the requests:
    // g3 is the last to get a place, g4 the first left over.
    EXPECT_EQ(Waiting(6), 2);
    EXPECT_TRUE(Manager::IsGroupRetrieving("g3"));
    EXPECT_TRUE(Manager::IsGroupWaiting("g4"));
    // The zero timeout makes this a poll. Blocking here would stop the frames that bring the four
    // requests to the server.
    ASSERT_TRUE(Until([&] { return server_->WaitForHeld(4, std::chrono::milliseconds(0)); }));
    EXPECT_TRUE(Manager::IsGroupWaiting("g4")) << "until one of the four ends";
    server_->Release();
    // g4 and g5 can start only when places become free, so six completions show that the queue
    // went on by itself after the release.
    ASSERT_TRUE(Until([&] { return completed == 6; }));
    EXPECT_EQ(secondListener, 1);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Manager::IsGroupReady("g" + std::to_string(i)));
    Manager::OnGroupRetrieveCompleted().RemoveAll(this);
}

TEST_F(StreamingManagerTest, TheQueueHonoursTimingsAndImmediateRetrievals) {
    PublishGroups(3);
    // On mobile data a Wi-Fi-only group is passed over by a later one.
    Host::Reachability::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    // g0 is first in the queue but its timing is not met on mobile data. It keeps its place and is
    // not dropped, and g1 starts past it.
    Manager::RetrieveGroup("g0", RetrieveTiming::WifiAvailable, RetrieveType::Background);
    Manager::RetrieveGroup("g1", RetrieveTiming::AnyTime, RetrieveType::Background);
    Frame();
    EXPECT_TRUE(Manager::IsGroupWaiting("g0"));
    EXPECT_FALSE(Manager::IsGroupWaiting("g1"));
    EXPECT_TRUE(Manager::IsGroupRetrieving("g1"));
    ASSERT_TRUE(Until([] { return Manager::IsGroupReady("g1"); }));

    // While a group retrieves at once nothing queued starts.
    Host::Reachability::Set(NetworkReachability::NotReachable);
    // This frame lets the manager see the lost network before g2 is requested.
    Frame();
    Manager::RetrieveGroup("g2", RetrieveTiming::AnyTime, RetrieveType::Immediately);
    Host::Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    // A local network satisfies both the old and the new timing of g0, so only the immediate g2
    // can be what still holds it back.
    Manager::RetrieveGroup("g0", RetrieveTiming::AnyTime, RetrieveType::Background);
    Frame();
    EXPECT_TRUE(Manager::IsGroupWaiting("g0")) << "held back by the immediate g2";
    ASSERT_TRUE(Until([] { return !Manager::IsGroupRetrieving("g0") && !Manager::IsGroupRetrieving("g2"); }));
    EXPECT_TRUE(Manager::IsGroupReady("g0"));
    EXPECT_TRUE(Manager::IsGroupReady("g2"));

    // A ready group raises nothing.
    int raised = 0;
    Manager::OnGroupRetrieveCompleted().Add(this, [&](const std::string&) { ++raised; });
    // Three frames leave time for an event that is raised late, not just for one raised inside the
    // call.
    Manager::RetrieveGroup("g2", RetrieveTiming::AnyTime, RetrieveType::Immediately);
    Frame(3);
    EXPECT_EQ(raised, 0);
    Manager::OnGroupRetrieveCompleted().RemoveAll(this);
    Manager::RetrieveGroup("nope", RetrieveTiming::AnyTime, RetrieveType::Immediately);
    EXPECT_TRUE(logs().Contains("'nope' not found, confirm if it is a streaming group"));
    // An unknown name counts as ready, with a log line, so code that waits for readiness does not
    // wait forever on a group that is not there.
    EXPECT_TRUE(Manager::IsGroupReady("nope"));
    EXPECT_TRUE(logs().Contains("Streaming group named \"nope\" not found."));
}

TEST_F(StreamingManagerTest, MobileDataSuspendsWifiOnlyGroupsAndWifiResumesThem) {
    PublishGroups(1);
    // Held inside the body, so that the transfer is surely still running when the group is
    // suspended (held past the whole body, it could end before the suspension reaches it).
    ASSERT_GT(Record("b0")->bundleSize, 100);
    server_->HoldNext(1, 100);
    // Immediately skips the queue but does not lift the Wi-Fi condition, so this group can still
    // be suspended.
    Manager::RetrieveGroup("g0", RetrieveTiming::WifiAvailable, RetrieveType::Immediately);
    ASSERT_TRUE(Until([&] { return server_->WaitForHeld(1, std::chrono::milliseconds(0)); }));
    std::vector<std::pair<NetworkReachability, bool>> changes;
    Manager::OnNetworkReachabilityChanged().Add(this, [&](NetworkReachability, NetworkReachability now) {
        // g0's state is read inside the event, so the expected pairs also prove the order: groups
        // are suspended or resumed before the listeners hear of the change.
        changes.emplace_back(now, Manager::IsGroupSuspended("g0"));
    });
    Host::Reachability::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    Frame();
    server_->Release();
    // The server now sends the rest, but a suspended group must not become ready in these frames.
    Frame(20);
    EXPECT_FALSE(Manager::IsGroupReady("g0"));
    Host::Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Until([] { return Manager::IsGroupReady("g0"); }));
    Manager::OnNetworkReachabilityChanged().RemoveAll(this);
    const std::vector<std::pair<NetworkReachability, bool>> expected{
        {NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, false}};
    EXPECT_EQ(changes, expected);
}

TEST_F(StreamingManagerTest, UnfinishedRetrievalsAreSavedAndGoOnAfterARestart) {
    PublishGroups(3);
    // Without a network neither group can finish, so both are still there to be saved.
    Host::Reachability::Set(NetworkReachability::NotReachable);
    Frame();
    Manager::RetrieveGroup("g0", RetrieveTiming::AnyTime, RetrieveType::Immediately);
    Manager::RetrieveGroup("g1", RetrieveTiming::WifiAvailable, RetrieveType::Background);
    Manager::OnApplicationPause();
    // An entry is group, timing and type joined by commas, and a bar closes each entry, the last
    // one too.
    EXPECT_EQ(Host::Preferences::GetString(Manager::RetrieveTaskPrefKey),
              "g0,AnyTime,Immediately|g1,WifiAvailable,Background|");
    // Quitting clears the running tasks, so whatever the next Init brings back can only come from
    // the saved list.
    Manager::OnApplicationQuit();
    EXPECT_FALSE(Manager::IsGroupRetrieving("g0"));

    Run(Manager::Init());
    // Each group returns to where its type puts it: the immediate g0 retrieves at once and the
    // background g1 queues. The key is removed once read, so the same list is not restored twice.
    EXPECT_TRUE(Manager::IsGroupRetrieving("g0"));
    EXPECT_FALSE(Manager::IsGroupWaiting("g0"));
    EXPECT_TRUE(Manager::IsGroupWaiting("g1"));
    EXPECT_FALSE(Host::Preferences::HasKey(Manager::RetrieveTaskPrefKey));

    // Bad entries are each named; the good ones still come back.
    Manager::CancelAllGroups();
    // The number 1 is accepted where a timing's name is expected, and the empty piece between two
    // bars does not stop the reading. "bad" lacks its fields and "Sometimes" is no timing, so g0
    // stays out.
    Host::Preferences::SetString(Manager::RetrieveTaskPrefKey, "g2,1,Background||bad|g0,Sometimes,Background|");
    Run(Manager::Init());
    EXPECT_TRUE(Manager::IsGroupWaiting("g2"));
    EXPECT_TRUE(logs().Contains("Failed to restore streaming task: bad"));
    EXPECT_TRUE(logs().Contains("Failed to restore streaming task: g0,Sometimes,Background"));
    EXPECT_FALSE(Manager::IsGroupRetrieving("g0"));
}

TEST_F(StreamingManagerTest, AnImmediateRequestMovesABackgroundGroupToTheImmediateSet) {
    PublishGroups(2);
    // Holding the answer keeps g0 in the middle of its background transfer when the second request
    // arrives.
    server_->HoldNext(1, 100);
    Manager::RetrieveGroup("g0", RetrieveTiming::WifiAvailable, RetrieveType::Background);
    Frame();
    ASSERT_TRUE(Until([&] { return server_->WaitForHeld(1, std::chrono::milliseconds(0)); }));
    Manager::RetrieveGroup("g0", RetrieveTiming::AnyTime, RetrieveType::Immediately);
    EXPECT_TRUE(logs().Contains("Switch Streaming group 'g0' to immediately retrieving."));
    // Retrieving at once now, so it holds back the queue.
    Manager::RetrieveGroup("g1", RetrieveTiming::AnyTime, RetrieveType::Background);
    // The limit of four has room for g1, so over five frames only the immediate g0 keeps it
    // waiting.
    Frame(5);
    EXPECT_TRUE(Manager::IsGroupWaiting("g1"));
    std::vector<Manager::Task> tasks;
    Manager::GetWaitAndRetrievingTasks(tasks);
    // The switch changes g0's type alone. Its timing stays WifiAvailable, although the second
    // request asked for AnyTime.
    const std::vector<Manager::Task> expected{{"g0", RetrieveTiming::WifiAvailable, RetrieveType::Immediately},
                                              {"g1", RetrieveTiming::AnyTime, RetrieveType::Background}};
    EXPECT_EQ(tasks, expected);
    server_->Release();
    ASSERT_TRUE(Until([] { return Manager::IsGroupReady("g0") && Manager::IsGroupReady("g1"); }));
    EXPECT_FALSE(Manager::IsGroupRetrieving("g0"));
}

TEST_F(StreamingManagerTest, TheHotfixGroupSavesTheServersSourceListOnceItCompletes) {
    PublishGroups(2);
    // The server's list: the source "hotfix" at version 11, pulled.
    auto source = std::make_shared<BundleSource>();
    source->name = "hotfix";
    source->version = "11";
    source->update_type = UpdateType::UpdateInGame;
    source->manifests.emplace().push_back(BundleManager::Manifest());
    auto remote = std::make_shared<BundleSourceManifest>();
    remote->sources.push_back(source);
    BundleSourceMgr::SetRemote(remote);
    // The saved list of the fixture's app version 1.2.3.
    const std::string saved = BundleUtility::ManifestCache() + "/sourceManifest_1_2_3";
    const std::string hotfix = "__Auto_Streaming__";
    server_->HoldNext(1, 100);
    // PublishGroups has already run Init, but before this server list was set. The group is made
    // by this second run, so SetRemote has to come first.
    Run(Manager::Init());
    ASSERT_NE(Manager::GetGroup(hotfix), nullptr);
    // The group gathers both published bundles, b0 and b1, although they also belong to g0 and g1.
    EXPECT_EQ(Manager::GetGroup(hotfix)->BundleDatas().size(), 2u);
    EXPECT_TRUE(Manager::IsGroupWaiting(hotfix));
    ASSERT_TRUE(Until([&] { return server_->WaitForHeld(1, std::chrono::milliseconds(0)); }));
    EXPECT_FALSE(std::filesystem::exists(saved)) << "not before the group is complete";
    server_->Release();
    // Waiting for both conditions keeps the test independent of whether the file appears in the
    // same frame in which the group becomes ready.
    ASSERT_TRUE(Until([&] { return Manager::IsGroupReady(hotfix) && std::filesystem::exists(saved); }));
    const auto list = BundleSourceManifest::Deserialize(saved);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Get("hotfix"), nullptr);
    EXPECT_EQ(list->Get("hotfix")->version, "11");
    // The listener is gone: registering its name again overwrites nothing.
    Manager::RegisterGroupRetrieveEvent("Streaming_" + hotfix, hotfix, nullptr, nullptr, nullptr);
    EXPECT_FALSE(logs().Contains("exist, overwrite it"));
    EXPECT_EQ(logs().Count("Save remote source manifest to cache failed"), 0);
}

}  // namespace
