/*
 * Drives a BundleDownloader by hand against the fixture's content server, which can hold back or
 * fail its next answers. Each test publishes bundles, passes their records to a downloader and
 * calls MoveNext until it returns false. Transfers advance with the frames that StepUntil runs,
 * while free slots are filled only inside MoveNext, so the tests can look at the state between the
 * two. Holds and failures have to be set before the step that sends the requests they are meant
 * for. One further test reads the streaming settings from JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/Runtime/Utils/CoroutineMgr.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/Streaming/BundleDownloader.h"
#include "resources/Runtime/Streaming/StreamingSettings.h"
#include "resources/tests/StreamingFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Qor::StreamingSettings;

class BundleDownloaderTest : public Testing::StreamingFixture {
protected:
    void SetUp() override {
        StreamingFixture::SetUp();
        Qor::CoroutineMgr::CreateHost();
    }
    // Publishes one bundle of one text file; the downloader's set of it.
    BundleManager::DataMap One(const std::string& bundle) {
        // The bundle's name serves as the file's text, so bundles of different names have
        // different contents.
        WriteContent("Text/one.txt", bundle);
        Publish("bundle " + bundle + "\nText/one.txt\n");
        BundleManager::DataMap bundles;
        bundles.Add(bundle, Record(bundle));
        return bundles;
    }
    // Steps the downloader once a frame until it is done or gives up; false on time-out.
    bool Drive(BundleDownloader& downloader) {
        // MoveNext comes first so that an error raised by this step is seen at once. True covers
        // both success and giving up, so callers still have to check IsDownloadError.
        return StepUntil([&] { return !downloader.MoveNext() || downloader.IsDownloadError(); }, 0.02f);
    }
};

TEST_F(BundleDownloaderTest, SettingsWithoutGroupsKeepTheirDefaultsAndGroupsKeepTheirStoredOrder) {
    const Qor::RetrieveSetting fresh;
    EXPECT_EQ(fresh.retrieveTiming, RetrieveTiming::AnyTime);
    EXPECT_EQ(fresh.retrieveType, RetrieveType::Immediately);
    // Only the groups are given, so the other settings must come out at their defaults. z stands
    // before a to tell stored order from sorted order, and the empty second value must yield the
    // default timing and type.
    WriteContent("Resources/StreamingSettings.json",
                 R"({"asset": "Qor.StreamingSettings", "fields": {"streamingGroups": {"keys": ["z", "a"],
                     "values": [{"retrieveTiming": "WifiAvailable", "retrieveType": "Background"}, {}]}}})");
    const auto settings = StreamingSettings::Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->hotfixGroup, "__Auto_Streaming__");
    EXPECT_EQ(settings->defaultRetrieveTiming, RetrieveTiming::AnyTime);
    EXPECT_EQ(settings->streamingThreshold, 4);
    const auto& groups = settings->streamingGroups.Entries();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, "z");
    EXPECT_EQ(groups[0].second.retrieveTiming, RetrieveTiming::WifiAvailable);
    EXPECT_EQ(groups[0].second.retrieveType, RetrieveType::Background);
    EXPECT_EQ(groups[1].first, "a");
    EXPECT_EQ(groups[1].second.retrieveType, RetrieveType::Immediately);
}

TEST_F(BundleDownloaderTest, TenBundlesUseEightSlotsAndEveryByteIsCounted) {
    std::string layout;
    for (int i = 0; i < 10; ++i) {
        WriteContent("Text/t" + std::to_string(i) + ".txt", std::string(2000 + i, 'x'));
        layout += "bundle b" + std::to_string(i) + "\nText/t" + std::to_string(i) + ".txt\n";
    }
    Publish(layout);
    BundleManager::DataMap bundles;
    for (int i = 0; i < 10; ++i) bundles.Add("b" + std::to_string(i), Record("b" + std::to_string(i)));
    std::pair<float, float> last{0, 0};
    int calls = 0;
    // The callback refers to last and calls, which are declared earlier and so outlive the
    // downloader.
    BundleDownloader downloader(bundles, [&](float received, float total) {
        ++calls;
        last = {received, total};
    });
    // Seven of the first eight answers wait before their body, so exactly one of them ends.
    server_->HoldNext(7, 0);
    ASSERT_TRUE(downloader.MoveNext());
    EXPECT_EQ(downloader.IdleCount(), 0);
    EXPECT_EQ(downloader.DownloadingCount(), 8);
    // This condition does not call MoveNext: a finished transfer frees its slot by itself, but
    // nothing refills it, so the server has still seen 8 requests.
    ASSERT_TRUE(StepUntil([&] { return downloader.IdleCount() > 0; }, 0.02f));
    EXPECT_EQ(downloader.IdleCount(), 1);
    EXPECT_EQ(downloader.DownloadingCount(), 7);
    EXPECT_EQ(server_->Requests().size(), 8u);
    // The next step fills the freed slot with the ninth; the tenth waits for another one.
    server_->HoldNext(2, 0);
    ASSERT_TRUE(downloader.MoveNext());
    EXPECT_EQ(downloader.IdleCount(), 0);
    EXPECT_EQ(downloader.DownloadingCount(), 8);
    // The seven held answers plus the ninth make 8. The tenth request cannot go out while they
    // fill the slots, so the server has counted 9.
    ASSERT_TRUE(StepUntil([&] { return server_->WaitForHeld(8, std::chrono::milliseconds(0)); }, 0.02f));
    EXPECT_EQ(server_->Requests().size(), 9u);
    server_->Release();
    ASSERT_TRUE(Drive(downloader));
    EXPECT_FALSE(downloader.IsDownloadError());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Cached("b" + std::to_string(i))) << i;
    // The callback runs once per finished bundle, not once per chunk received.
    EXPECT_EQ(calls, 10);
    EXPECT_FLOAT_EQ(last.first, last.second);
    float total = 0;
    // The total is the sum of the packed sizes in the manifest, not of the text lengths written
    // above.
    for (int i = 0; i < 10; ++i) total += static_cast<float>(Record("b" + std::to_string(i))->bundleSize);
    EXPECT_FLOAT_EQ(last.second, total);
}

TEST_F(BundleDownloaderTest, ASecondFailureBeyondTheRetryCountIsAnErrorAndTheBundleIsQueuedAgain) {
    BundleDownloader downloader(One("a"), nullptr);
    // One retry allows two attempts in all. Both get status 500, which gives the two requests and
    // two log lines checked below.
    downloader.retryCount = 1;
    server_->FailNext(2, 500);
    ASSERT_TRUE(StepUntil([&] { return !downloader.MoveNext() || downloader.IsDownloadError(); }, 0.02f));
    EXPECT_TRUE(downloader.IsDownloadError());
    EXPECT_EQ(server_->RequestCount(ContentPath("a")), 2u);
    EXPECT_EQ(logs().Count("Failed to download bundle: a, hash: " + Record("a")->bundleHash + ", error: "), 2);
    // Still queued: the holder may go on stepping it.
    ASSERT_TRUE(StepUntil([&] { return !downloader.MoveNext(); }, 0.02f));
    // The server had only two failures to hand out, so the next attempt succeeds.
    EXPECT_TRUE(Cached("a"));
}

TEST_F(BundleDownloaderTest, TheLogoBundleIsAlsoCopiedToThePersistentFolderAndAnEmptySetIsDoneAtOnce) {
    BundleDownloader downloader(One("ui.LogoLoading.prefab.ab"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !downloader.MoveNext(); }, 0.02f));
    // The copy drops the leading "ui." of the bundle name but must match the packed file byte for
    // byte.
    const auto copy = Host::ReadWholeFile(Host::Folders::Persistent() + "/LogoLoading.prefab.ab");
    const auto packed = Host::ReadWholeFile(TempDir() + "/out/ui.LogoLoading.prefab.ab");
    ASSERT_TRUE(copy && packed);
    EXPECT_EQ(*copy, *packed);

    int calls = 0;
    BundleDownloader empty(BundleManager::DataMap{}, [&](float, float) { ++calls; });
    // With nothing to fetch, the first step already reports the end, and progress is never called,
    // not even with zeros.
    EXPECT_FALSE(empty.MoveNext());
    EXPECT_EQ(calls, 0);
}

}  // namespace
