// The file server's upload progress against the loopback chat proxy and gateway: a file upload and
// an avatar upload relay the network library's progress to the caller, rising to the whole body,
// before the answer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/AndroidThread.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/tests/CharacterRequestsFixture.h"

namespace Vyn::Testing {
namespace {

using FS = SDKFileServer;

class FileServerUploadProgressTest : public CharacterRequestsFixture {
protected:
    FS::V3UploadProgress Progress() {
        return [this](std::int64_t done, std::int64_t total) {
            std::lock_guard lock(mutex);
            steps.emplace_back(done, total);
        };
    }
    // The relayed steps, each at most its total, never falling, the last one the whole body.
    void ExpectRisingToTheWhole() {
        Platform::Android::AndroidThread::WaitUntilIdle();
        std::lock_guard lock(mutex);
        ASSERT_FALSE(steps.empty());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_LE(steps[i].first, steps[i].second) << i;
            if (i > 0) {
                EXPECT_GE(steps[i].first, steps[i - 1].first) << i;
            }
        }
        EXPECT_EQ(steps.back().first, steps.back().second);
        EXPECT_GT(steps.back().second, static_cast<std::int64_t>(file.size())) << "the whole multipart body";
    }
    const Host::Bytes file = Host::Bytes(256 * 1024, 0x5a);
    std::mutex mutex;
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
};

TEST_F(FileServerUploadProgressTest, AFileUploadRelaysItsProgressBeforeTheAnswer) {
    std::atomic<int> answers{0};
    FS::UploadChatImage(
        file, [&](bool, const std::optional<std::string>&, const Host::Any&) { ++answers; }, Progress(), "image/png",
        FS::FileCheckType::WeakCheck, nullptr, "room");
    ASSERT_TRUE(PumpUntil([&] { return answers.load() == 1; }));
    ExpectRisingToTheWhole();
}

TEST_F(FileServerUploadProgressTest, AnAvatarUploadRelaysItsProgressToo) {
    std::atomic<int> answers{0};
    FS::UploadUserAvatar(
        file, [&](bool, std::int32_t, const std::string&, std::shared_ptr<Avatars>) { ++answers; }, Progress(),
        std::string("image/png"), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return answers.load() == 1; }));
    ExpectRisingToTheWhole();
}

}  // namespace
}  // namespace Vyn::Testing
