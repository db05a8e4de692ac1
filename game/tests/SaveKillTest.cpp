#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/SavableComponent.h"
#include "game/Script/Game/Task/TaskDataManager.h"
#include "host/object/World.h"
#include "host/storage/Folders.h"
#include "host/testing/HostFixture.h"
#include "host/testing/KillHarness.h"
#include "host/testing/ManyMembers.h"

namespace {

using Brask::ESDataSave;
namespace fs = std::filesystem;

// A map actor with the fifty members a savable component keeps.
using Unit = Host::Testing::ManyMembers<0, std::int64_t>;
constexpr int kBatchKeys = Unit::kCount;

// The game's save file: state n is a task counter set to n, then a savable component's pass over
// fifty members all set to n. A kill may fall between the two (and the next child goes on from
// n + 1, so the members may lag by more than one), never inside either.
Host::Testing::KillTarget GameSaveTarget(const std::string& dir, Unit* unit, SavableComponent* savable) {
    auto records = std::make_shared<Brask::TaskDataManager>();
    return {
        "game save file",
        [records, unit, savable](std::uint64_t n) {
            records->SetDeleteAmount(1001, static_cast<int>(n));
            unit->SetAll(static_cast<std::int64_t>(n));
            savable->ForceSaveAsync().Forget();
            if (savable->DirtyFieldCount() != 0) throw std::runtime_error("the pass left values unwritten");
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

class SaveKillTest : public Host::Testing::HostFixture {};

TEST_F(SaveKillTest, TheGameSaveFileKilledMidSaveHoldsOneWholeEarlierState) {
    static const bool registered = (Unit::Register("Brask.Tests.Unit"), true);
    (void)registered;
    // The savable component "Scene" keeps its unit's members; its first pass takes the baselines.
    SavableComponent* savable = nullptr;
    Unit* unit = nullptr;
    {
        Host::World::Batch batch(world());
        Host::GameObject* scene = Create("Scene");
        unit = scene->AddComponent<Unit>();
        savable = scene->AddComponent<SavableComponent>();
        std::vector<std::string> members;
        for (int i = 0; i < kBatchKeys; ++i) members.push_back("member" + std::to_string(i));
        savable->saveFields.push_back({unit, members});
    }
    savable->ForceSaveAsync().Forget();
    ASSERT_FALSE(fs::exists(Host::Folders::Persistent() + "/gameData.es3"));
    const auto report =
        Host::Testing::RunKills({GameSaveTarget(Host::Folders::Persistent(), unit, savable)}, {.kills = 100});
    for (const std::string& f : report.failures) ADD_FAILURE() << f;
    EXPECT_EQ(report.kills, 100);
    EXPECT_GT(report.midSave, 0);
    ASSERT_EQ(report.lastRead.size(), 1u);
    EXPECT_GT(report.lastRead[0], 10u);
    std::printf("game save kills: %d of %d mid-save; last state read %llu\n", report.midSave, report.kills,
                static_cast<unsigned long long>(report.lastRead[0]));
}

}  // namespace
