// The customer-service and file-server pass-throughs over the services client, against the
// customer-service library's stand-in and, for downloads, the network library's stand-in and a
// loopback service.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Debug/Log/LogDispatcher.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "integration/Script/CustomerServices/CustomerServices.h"
#include "integration/Script/CustomerServices/FileServer.h"
#include "integration/tests/SdkAdapterFixture.h"
#include "platform/android/VynAics.h"
#include "services/Runtime/Aics/AicsParamConfig.h"
#include "services/tests/NetworkFixture.h"

namespace Qor::Testing {
namespace {

using Platform::Android::VynAics;
using Vyn::SDKFileServer;
using Vyn::SDK::AICS::AicsParamConfig;

// Fixture whose TearDown undoes what the tests change outside it: the log dispatcher, the D switch
// and the language, before the network fixture goes down.
class CustomerServicesTest : public Vyn::Testing::NetworkFixture {
protected:
    void TearDown() override {
        LogDispatcher::DeInit();
        D::SetEnable(false);
        Localization::LocalizationMgr::SetLocalizationLanguage("en");
        NetworkFixture::TearDown();
    }
};

TEST_F(CustomerServicesTest, InitConfiguresTheLibraryAndTheUnreadCountIsRaisedOnce) {
    ICustomerService* service = CustomerServices::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(CustomerServices::Instance(), service);

    // What the services client filled stays.
    AicsParamConfig::Current()->GameId = "j57";
    // Set before Init to show that Init fills in its own fields and leaves the game and player ids
    // alone.
    AicsParamConfig::Current()->PlayerId = "42";
    Localization::LocalizationMgr::SetLocalizationLanguage("de");
    LogDispatcher::Init();
    // Without this check, the comparison of the two log paths below would also pass if both were
    // empty.
    ASSERT_NE(LogDispatcher::LogFilePath(), "");
    auto player = std::make_shared<PlayerContext>();
    player->udid = "udid-9";
    service->Init(player);
    const auto config = AicsParamConfig::Current();
    EXPECT_EQ(config->Udid, "udid-9");
    EXPECT_EQ(config->GameVersion, "1.2.3");
    EXPECT_EQ(config->GameLanguage, "de");
    EXPECT_EQ(config->LogFilePath, LogDispatcher::LogFilePath());
    EXPECT_EQ(config->GameId, "j57");
    EXPECT_EQ(config->PlayerId, "42");
    const auto calls = VynAics::Calls();
    // The first two calls are not examined here. What matters is the order of the last two: the
    // library is initialised before the unread listener is set.
    ASSERT_EQ(calls.size(), 4u);
    // Arguments are joined by single spaces, so an empty one shows as an extra space. The three
    // spaces after udid-9 stand for two empty arguments, and the space at the end for one more.
    EXPECT_EQ(calls[2], "initWithGameId j57 udid-9   de 1.2.3 42 " + config->LogFilePath + " ");
    EXPECT_EQ(calls[3], "setUnreadMessageListener");

    std::vector<std::int32_t> raised;
    service->MessageReceived().Add([&](std::int32_t n) { raised.push_back(n); });
    ASSERT_TRUE(VynAics::NotifyUnread(3));
    ASSERT_TRUE(PumpUntil([&] { return !raised.empty(); }));
    // One more update after the first event gives a repeated one the chance to appear, so the
    // comparison with a single 3 proves that it was raised once.
    Vyn::VynThreadMgr::FixedUpdate();
    EXPECT_EQ(service->UnreadMsgCount(), 3);
    EXPECT_EQ(raised, std::vector<std::int32_t>{3});
}

TEST_F(CustomerServicesTest, TheOperationsOpenTheLibrarysPages) {
    ICustomerService* service = CustomerServices::Instance();
    EXPECT_FALSE(service->Shown());
    service->ShowFaqs(99.5f);
    service->OpenQuestionnaire("q-1", "send-2");
    service->SetUserInfo(std::make_shared<PlayerContext>());
    EXPECT_TRUE(service->Shown());
    // SetUserInfo adds no call to the library, and the 99.5 given to ShowFaqs does not appear in
    // its call. The three trailing spaces of the second entry are three empty arguments.
    EXPECT_EQ(VynAics::Calls(), (std::vector<std::string>{"openAiCustomService ", "openQuestionnaire q-1 send-2   "}));

    // A provider without the app side leaves the device id and version as they were.
    AicsParamConfig::Current()->Udid = "kept";
    // A null context must be accepted and must not clear the value set just above.
    service->UpdateConfig(nullptr);
    EXPECT_EQ(AicsParamConfig::Current()->Udid, "kept");
}

TEST_F(CustomerServicesTest, UploadDataEndsInTheFailureCallbackWithTheObsoleteMessage) {
    FileServer::Init("dev", SDKFileServer::FileCheckProvider::Aliyun);
    std::vector<std::string> heard;
    // The failure arrives before UploadData returns, which is why the list is checked without
    // pumping. Neither success nor progress may be heard.
    FileServer::UploadData(
        Host::Bytes{1, 2, 3}, [&](const std::string& url) { heard.push_back("success " + url); },
        [&](const std::string& message) { heard.push_back("failure " + message); },
        [&](std::int64_t, std::int64_t) { heard.push_back("progress"); }, "image/png", "a.png", "avatars");
    EXPECT_EQ(heard, std::vector<std::string>{std::string("failure ") + SDKFileServer::UploadFileObsolete});
    EXPECT_TRUE(logs().Contains(std::string("Failed to upload data: ") + SDKFileServer::UploadFileObsolete,
                                Host::LogType::Error));
    // Nothing reaches the server, so the failure is decided locally.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(CustomerServicesTest, DownloadDataPassesTheBytesOrTheFailure) {
    D::SetEnable(true);
    const std::string url = server_.Url("/files/save.bin");
    // A body of several transfer buffers: any report before the end must have its total first.
    const std::string body(1 << 20, 'x');
    // The handler holds the body by reference, so the body has to outlive the download.
    Reply([&body](const auto&) { return Host::Testing::Services::Reply{200, body, "application/octet-stream"}; });
    std::optional<std::string> heard;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    // Progress may be reported from the transfer's thread, so the list is locked both when it is
    // written and when it is read.
    std::mutex progressMutex;
    FileServer::DownloadData(
        url,
        [&](const Host::Bytes& data, const std::string& a, const std::string& b) {
            heard = std::to_string(data.size()) + "|" + a + "|" + b;
        },
        [&](const std::string& message) { heard = "failure " + message; },
        [&](std::int64_t total, std::int64_t done) {
            std::lock_guard lock(progressMutex);
            progress.emplace_back(total, done);
        });
    ASSERT_TRUE(PumpUntil([&] { return heard.has_value(); }));
    // Reads 1048576|| when the whole body arrived and both strings are empty.
    EXPECT_EQ(*heard, std::to_string(body.size()) + "||");
    {
        std::lock_guard lock(progressMutex);
        // Must stop the test when it fails, because back() on an empty vector is undefined.
        ASSERT_FALSE(progress.empty());
        const auto size = static_cast<std::int64_t>(body.size());
        // The pair is total first, then done: the last report must be 1048576 of 1048576.
        EXPECT_EQ(progress.back(), std::make_pair(size, size));
        for (const auto& [total, done] : progress) EXPECT_LE(done, total) << "the total comes first";
    }
    EXPECT_TRUE(logs().Contains("Download url: " + url));
    EXPECT_TRUE(logs().Contains("File downloaded: " + url + ", " + std::to_string(body.size())));

    Reply([](const auto&) { return Host::Testing::Services::Reply{404, "gone", "text/plain"}; });
    // Without the reset the next wait would end at once on the first download's result.
    heard.reset();
    // The progress callback may be null.
    FileServer::DownloadData(
        url, [&](const Host::Bytes&, const std::string&, const std::string&) { heard = "success"; },
        [&](const std::string& message) { heard = "failure " + message; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return heard.has_value(); }));
    // The message is the reason phrase of status 404, not the body text gone.
    EXPECT_EQ(*heard, "failure Not Found");
    EXPECT_TRUE(logs().Contains("Failed to download file " + url + ", error: Not Found", Host::LogType::Error));
}

}  // namespace
}  // namespace Qor::Testing
