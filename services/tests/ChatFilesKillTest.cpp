// The chat files under kill -9: the history database keeps every batch of queued adds that had
// committed and rolls back the rest, and the session list's appends and rewrites leave one whole
// earlier list, no temporary behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/testing/KillHarness.h"
#include "host/testing/TempFolder.h"
#include "services/Runtime/Chat/SessionListFile.h"
#include "services/Runtime/Chat/UserStructs/ChatMessage.h"
#include "services/Runtime/Core/DataBase/Realm.h"
#include "services/tests/VynLogFixture.h"

namespace {

namespace fs = std::filesystem;
using Vyn::Realm;
using Vyn::Chat::SessionListFile;
using Vyn::Chat::SessionMap;

// A synchronisation page.
constexpr std::uint64_t kRows = 20;
constexpr std::uint64_t kSessions = 5;

// Two digits for the row, so that a state's keys sort in row order.
std::string Key(std::uint64_t n, std::uint64_t i) {
    return std::to_string(n) + "-" + (i < 10 ? "0" : "") + std::to_string(i);
}

std::string Body(std::uint64_t n, std::uint64_t i) {
    return "message " + Key(n, i) + " " + std::string((n + i) % 997, 'm');
}

// State n: one commit removes the rows of the states before the last one this child saved whole
// (a state a kill cut short may precede it), then rows "n-00" .. "n-19"
// stamped n are queued together as a page is, and the state is saved once their tasks say they
// have committed (the writer takes them in one or more batches, each a commit). Nothing flushes
// the queue after them, so a task that ended before its commit shows as a lost state. The state
// read back is the newest one with all its rows.
Host::Testing::KillTarget HistoryTarget(const std::string& path) {
    return {
        "chat history database",
        [path](std::uint64_t n) {
            static std::unique_ptr<Realm> realm;  // the child's own handle
            static std::optional<std::uint64_t> whole;  // the last state it saved
            if (!realm) realm = std::make_unique<Realm>(path);
            if (whole) realm->Remove({.before = static_cast<std::int64_t>(*whole)});
            std::vector<Host::Task<>> adds;
            for (std::uint64_t i = 0; i < kRows; ++i) {
                Vyn::Chat::ChatMessageDataBaseModel row;
                row.Dbid = Key(n, i);
                row.TimeStamp = static_cast<std::int64_t>(n);
                row.Body = Body(n, i);
                adds.push_back(realm->AddAsync(std::move(row)));
            }
            for (auto& add : adds) {
                while (!add.IsCompleted()) std::this_thread::yield();
                if (!add.IsCompletedSuccessfully()) throw std::runtime_error("an add failed");
            }
            whole = n;
        },
        [path]() -> std::optional<std::uint64_t> {
            if (!fs::exists(path)) return std::nullopt;
            Realm realm(path);
            const auto rows = realm.Query();  // oldest first, then by key
            if (rows.empty()) return std::nullopt;
            // Per state, its rows in key order: each must be whole, and only a state's last rows
            // may be missing (its batches commit in the order the rows were queued).
            std::map<std::uint64_t, std::uint64_t> rowsOf;
            for (const auto& row : rows) {
                const auto stamp = static_cast<std::uint64_t>(row.TimeStamp);
                const std::uint64_t i = rowsOf[stamp]++;
                if (row.Dbid != Key(stamp, i) || row.Body != Body(stamp, i))
                    throw std::runtime_error("row " + row.Dbid.value_or("?") + " is not whole or not in order");
            }
            // The newest state with all its rows: a state's rows go only once a later one is whole.
            std::optional<std::uint64_t> newest;
            for (const auto& [stamp, count] : rowsOf) {
                if (count > kRows) throw std::runtime_error("state " + std::to_string(stamp) + " has rows to spare");
                if (count == kRows) newest = stamp;
            }
            return newest;
        },
    };
}

Vyn::Chat::SessionInfo Session(std::uint64_t n, std::uint64_t session) {
    Vyn::Chat::ChatMessage m;
    m.id = "id-" + std::to_string(n);
    m.from = "s" + std::to_string(session);
    m.to = "me";
    m.dbid = std::to_string(n);
    m.timeStamp = static_cast<std::int64_t>(n);
    m.tid = std::string((n + session) % 301, 't');
    m.messageType = Vyn::Chat::MsgType::PeerToPeer;
    return Vyn::Chat::SessionInfo::CreateSessionInfo(m, std::nullopt);
}

// State n: sessions s0 .. s4 each hold message n, appended one line each in that order; every
// tenth state rewrites the file from what it reads back, as a login does. Each line is kept once
// appended, so kills mid-state leave the first sessions further on; the state read back is the one
// every session has reached.
Host::Testing::KillTarget SessionListTarget(const std::string& folder) {
    const std::string path = SessionListFile::FilePath(folder, "me");
    return {
        "chat session list",
        [folder, path](std::uint64_t n) {
            auto id = [](std::uint64_t i) { return "s" + std::to_string(i); };
            if (n % 10 != 0) {
                for (std::uint64_t i = 0; i < kSessions; ++i)
                    SessionListFile::SyncListToFile(folder, path,
                                                    SessionListFile::SerializeSessionInfo(id(i), Session(n, i), false));
                return;
            }
            SessionMap map;
            SessionListFile::UpdateSession(path, map);
            for (std::uint64_t i = 0; i < kSessions; ++i) map.Set(id(i), Session(n, i));
            std::unique_lock lock(SessionListFile::Lock());
            SessionListFile::Rewrite(path, map.Snapshot());
        },
        [path]() -> std::optional<std::uint64_t> {
            // Read as a start reads it, file or none: a kill inside the very first rewrite leaves
            // only its temporary, which the reading removes.
            const bool existed = fs::exists(path);
            SessionMap map;
            SessionListFile::UpdateSession(path, map);
            if (!existed) return std::nullopt;
            std::vector<std::uint64_t> held(kSessions, 0);
            for (std::uint64_t i = 0; i < kSessions; ++i)
                if (const auto info = map.Get("s" + std::to_string(i))) {
                    held[i] = std::stoull(info->latestMessage.dbid.value_or("0"));
                    if (info->latestMessage.tid != Session(held[i], i).latestMessage.tid)
                        throw std::runtime_error("session s" + std::to_string(i) + " is not whole");
                }
            if (map.Count() !=
                static_cast<std::size_t>(std::count_if(held.begin(), held.end(), [](auto v) { return v; })))
                throw std::runtime_error("the list holds strange sessions");
            // The appends of one state go s0 .. s4; the state read back is the one all have reached.
            return Host::Testing::StateOfOrderedWrites(held, "session s");
        },
        path,
    };
}

class ChatFilesKillTest : public Vyn::Testing::VynLogFixture {};

TEST_F(ChatFilesKillTest, ChatFilesKilledMidWriteHoldOneWholeEarlierState) {
    Host::Testing::TempFolder history{"chat-kill-history"}, sessions{"chat-kill-sessions"};
    const auto report = Host::Testing::RunKills(
        {HistoryTarget((fs::path(history.path()) / "chat.db").string()), SessionListTarget(sessions.path())},
        // A state of the database is two or three synced commits: the children live long enough to
        // finish some.
        {.kills = 200, .maxLife = std::chrono::milliseconds(60)});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 200);
    EXPECT_GT(report.midSaveOf[0], 0);
    EXPECT_GT(report.midSaveOf[1], 0);
    EXPECT_GT(report.lastRead[0], 50u);
    EXPECT_GT(report.lastRead[1], 50u);
}

}  // namespace
