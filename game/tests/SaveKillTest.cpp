#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Task/TaskDataManager.h"
#include "host/storage/Folders.h"
#include "host/storage/SaveStore.h"
#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"

namespace {

using Brask::ESDataSave;
namespace fs = std::filesystem;

constexpr int kBatchKeys = 50;

// The game's save file: state n is a task counter set to n, then a batch of member values all n
// (the savable components' pass). A kill may fall between the two (and the next child goes on
// from n + 1, so the batch may lag by more than one), never inside either.
Host::Testing::KillTarget GameSaveTarget(const std::string& dir) {
    auto records = std::make_shared<Brask::TaskDataManager>();
    return {
        "game save file",
        [records](std::uint64_t n) {
            records->SetDeleteAmount(1001, static_cast<int>(n));
            Host::SaveStore::Batch batch;
            for (int i = 0; i < kBatchKeys; ++i)
                ESDataSave::Inst().Save("Scene_Unit_member" + std::to_string(i), static_cast<std::int64_t>(n));
            batch.End();
        },
        [dir]() -> std::optional<std::uint64_t> {
            if (!fs::exists(dir + "/gameData.es3")) return std::nullopt;
            auto& save = ESDataSave::Inst();
            const int task = save.Load("DeleteData_1001", 0);
            if (task < 1) throw std::runtime_error("no task counter");
            const auto first = save.Load("Scene_Unit_member0", std::int64_t{0});
            if (first > task)
                throw std::runtime_error("the batch holds " + std::to_string(first) + " beside task state " +
                                         std::to_string(task));
            for (int i = 1; i < kBatchKeys; ++i)
                if (save.Load("Scene_Unit_member" + std::to_string(i), std::int64_t{0}) != first)
                    throw std::runtime_error("the batch mixes states");
            return static_cast<std::uint64_t>(task);
        },
    };
}

TEST(SaveKillTest, TheGameSaveFileKilledMidSaveHoldsOneWholeEarlierState) {
    Host::Testing::TempFolder folder("brask-game-kill");
    Host::Folders::SetPersistent(folder.path());
    const auto report = Host::Testing::RunKills({GameSaveTarget(folder.path())}, {.kills = 100});
    for (const std::string& f : report.failures) ADD_FAILURE() << f;
    EXPECT_EQ(report.kills, 100);
    EXPECT_GT(report.midSave, 0);
    ASSERT_EQ(report.lastRead.size(), 1u);
    EXPECT_GT(report.lastRead[0], 10u);
    std::printf("game save kills: %d of %d mid-save; last state read %llu\n", report.midSave, report.kills,
                static_cast<unsigned long long>(report.lastRead[0]));
}

}  // namespace
