// The protected store under kill -9: every save leaves the file whole and readable with its key,
// holding one state, and the next open removes what an interrupted save left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/testing/HostFixture.h"
#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"
#include "platform/keystore/ProtectedStore.h"

namespace {

namespace fs = std::filesystem;
using Platform::ProtectedStore;
using Platform::ProtectedStoreOptions;

ProtectedStoreOptions Options(const std::string& folder) {
    ProtectedStoreOptions options;
    options.path = folder + "/" + ProtectedStore::kFileName;
    options.keyPath = folder + "/" + ProtectedStore::kKeyFileName;
    options.key.emplace();
    options.key->fill(11);
    return options;
}

// State n: "sequence" holds n and "token" a text of n's length, saved together.
std::string Token(std::uint64_t n) {
    return "token-" + std::to_string(n) + std::string(n % 509, 't');
}

Host::Testing::KillTarget StoreTarget(const std::string& folder) {
    const auto options = Options(folder);
    return {
        "protected store",
        [options](std::uint64_t n) {
            ProtectedStore store(options);
            store.SetString("sequence", std::to_string(n));
            store.SetString("token", Token(n));
            if (!store.Save()) throw std::runtime_error("the store did not save");
        },
        [options]() -> std::optional<std::uint64_t> {
            // Opened as a start opens it, file or none.
            const bool existed = fs::exists(options.path);
            ProtectedStore store(options);
            if (fs::exists(options.path + ".bad")) throw std::runtime_error("the store was refused as unreadable");
            if (!existed) return std::nullopt;
            const auto sequence = store.Get("sequence");
            if (!sequence) throw std::runtime_error("the store holds no state");
            const std::uint64_t n = std::stoull(*sequence);
            if (store.GetString("token") != Token(n)) throw std::runtime_error("the store holds a cut state");
            return n;
        },
        options.path,
    };
}

class ProtectedStoreKillTest : public Host::Testing::HostFixture {};

TEST_F(ProtectedStoreKillTest, TheStoreKilledMidSaveHoldsOneWholeEarlierState) {
    Host::Testing::TempFolder folder{"protected-kill"};
    const auto report = Host::Testing::RunKills({StoreTarget(folder.path())}, {.kills = 200});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 200);
    EXPECT_GT(report.midSaveOf[0], 0);
    EXPECT_GT(report.lastRead[0], 50u);
}

}  // namespace
