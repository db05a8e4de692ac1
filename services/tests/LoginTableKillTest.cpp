// The login history under kill -9: every rewrite leaves the table whole, its sealed tokens
// readable, and the next open removes what an interrupted rewrite left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"
#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"
#include "services/tests/VynLogFixture.h"

namespace {

namespace fs = std::filesystem;
using Vyn::SDKAuthChannelUserInfo;
using Vyn::SdkUserTable;

constexpr std::uint64_t kUsers = 3;

SDKAuthChannelUserInfo Login(std::uint64_t n, std::uint64_t user) {
    SDKAuthChannelUserInfo info;
    info.LoginType = 1;
    info.UserId = "user" + std::to_string(user);
    info.LoginTimeStamp = static_cast<std::int64_t>(n);
    info.Token = "token-" + std::to_string(n) + std::string((n + user) % 211, 't');
    info.UserName = "name-" + std::to_string(n);
    return info;
}

// State n: users user0, user1, user2 log in at n, in that order, each a rewrite of the table.
// Kills mid-state leave the first users further on; the state read back is the one every user
// has reached.
Host::Testing::KillTarget LoginTableTarget(const std::string& folder) {
    const std::string path = folder + "/kill_USER_TABLE.xml";
    return {
        "login history",
        [path](std::uint64_t n) {
            SdkUserTable table(path);
            for (std::uint64_t user = 0; user < kUsers; ++user) {
                const auto info = Login(n, user);
                table.UpdateInfo(&info);
            }
        },
        [path]() -> std::optional<std::uint64_t> {
            // Opened as a start opens it, file or none: a kill inside the very first write leaves
            // only its temporary, which the opening removes (and a new empty table is made).
            const bool existed = fs::exists(path);
            SdkUserTable table(path);
            if (!existed) return std::nullopt;
            const auto entries = table.GetInfo();
            if (!entries) throw std::runtime_error("the table does not read");
            std::vector<std::uint64_t> held(kUsers, 0);
            for (const auto& got : *entries) {
                const std::string id = got.UserId.value_or("");
                const std::uint64_t user = id.size() == 5 ? static_cast<std::uint64_t>(id[4] - '0') : kUsers;
                if (id.rfind("user", 0) != 0 || user >= kUsers || held[user] != 0)
                    throw std::runtime_error("the table holds a strange entry " + id);
                held[user] = static_cast<std::uint64_t>(got.LoginTimeStamp);
                const auto want = Login(held[user], user);
                if (got.Token != want.Token || got.UserName != want.UserName)
                    throw std::runtime_error("the entry of " + id + " is not whole");
            }
            return Host::Testing::StateOfOrderedWrites(held, "user");
        },
        path,
    };
}

class LoginTableKillTest : public Vyn::Testing::VynLogFixture {};

TEST_F(LoginTableKillTest, LoginHistoryKilledMidRewriteHoldsOneWholeEarlierTable) {
    // The tokens' key is made before the kills, so that parent and children seal with the same one.
    Host::Testing::TempFolder warm{"login-kill-key"}, folder{"login-kill"};
    {
        SdkUserTable table(warm.path() + "/warm.xml");
        const auto info = Login(1, 0);
        table.UpdateInfo(&info);
        ASSERT_EQ(table.GetLastInfo()->Token, info.Token);
    }
    const auto report = Host::Testing::RunKills({LoginTableTarget(folder.path())}, {.kills = 200});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 200);
    EXPECT_GT(report.midSaveOf[0], 0);
    EXPECT_GT(report.lastRead[0], 50u);
}

}  // namespace
