// The chat history and session list: a 20-row page stored through the database's asynchronous
// adds, and the per-peer newest-first query over 100,000 rows, each beside the same statements
// through the plain SQLite API in one run; and a login's read-back and compaction of a session file
// of 1,000 sessions x 10 lines.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchHost.h"
#include "host/base/DateTime.h"
#include "services/Runtime/Chat/SessionListFile.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"

namespace {

using Vyn::RealmManager;
using Vyn::RealmQuery;
using Vyn::Chat::ChatMessageDataBaseModel;

constexpr int kPage = 20;
constexpr int kRows = 100000;
constexpr int kPeers = 1000;

ChatMessageDataBaseModel Row(long id, int peer) {
    ChatMessageDataBaseModel row;
    row.Dbid = std::to_string(id);
    row.Tid = "0";
    row.TimeStamp = Host::DateTime(2024, 1, 1).Ticks() + id * 10'000'000;
    row.From = "gateway2|g1:1.0|c" + std::to_string(peer) + "@chat.example";
    row.To = "gateway2|g1:1.0|me@chat.example";
    row.MessageSubType = "";
    row.Body = R"({"payloadTypeInString":"text","payloadTypeInEnum":0,"textPayloadValue":{"payloadTypeInString":)"
               R"("text","payloadTypeInEnum":0,"content":"see you at the gate in five"},"source":"player"})";
    row.ReferMessage = "";
    row.MessageType = "PeerToPeer";
    return row;
}

// The same file settings and statements as the history database, through the plain API.
class PlainDatabase {
public:
    explicit PlainDatabase(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        Exec("PRAGMA synchronous=FULL");
        Exec(R"(CREATE TABLE IF NOT EXISTS "ChatMessageDataBaseModel" ("Dbid" TEXT NOT NULL PRIMARY KEY, "Tid" TEXT, )"
             R"("TimeStamp" INTEGER NOT NULL DEFAULT 0, "From" TEXT, "To" TEXT, "MessageSubType" TEXT, "Body" TEXT, )"
             R"("ReferMessage" TEXT, "MessageType" TEXT))");
        Exec(R"(CREATE INDEX IF NOT EXISTS "ChatMessageDataBaseModel_From" ON "ChatMessageDataBaseModel" ("From"))");
        Exec(R"(CREATE INDEX IF NOT EXISTS "ChatMessageDataBaseModel_To" ON "ChatMessageDataBaseModel" ("To"))");
    }
    ~PlainDatabase() { sqlite3_close(db_); }
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    void Insert(const ChatMessageDataBaseModel& row) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_,
                           R"(INSERT INTO "ChatMessageDataBaseModel" ("Dbid","Tid","TimeStamp","From","To",)"
                           R"("MessageSubType","Body","ReferMessage","MessageType") VALUES (?,?,?,?,?,?,?,?,?))",
                           -1, &s, nullptr);
        int i = 0;
        for (const auto* text : {&row.Dbid, &row.Tid}) Bind(s, ++i, *text);
        sqlite3_bind_int64(s, ++i, row.TimeStamp);
        for (const auto* text :
             {&row.From, &row.To, &row.MessageSubType, &row.Body, &row.ReferMessage, &row.MessageType})
            Bind(s, ++i, *text);
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_finalize(s);
    }
    std::size_t QueryPeer(const std::string& peer) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_,
                           R"(SELECT "Dbid","Tid","TimeStamp","From","To","MessageSubType","Body","ReferMessage",)"
                           R"("MessageType" FROM "ChatMessageDataBaseModel" WHERE ("To" = ? OR )"
                           R"("From" = ?) ORDER BY "TimeStamp" DESC, "Dbid" DESC)",
                           -1, &s, nullptr);
        if (!s) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_bind_text(s, 1, peer.data(), static_cast<int>(peer.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, peer.data(), static_cast<int>(peer.size()), SQLITE_TRANSIENT);
        std::vector<ChatMessageDataBaseModel> rows;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ChatMessageDataBaseModel row;
            row.Dbid = Text(s, 0);
            row.Tid = Text(s, 1);
            row.TimeStamp = sqlite3_column_int64(s, 2);
            row.From = Text(s, 3);
            row.To = Text(s, 4);
            row.MessageSubType = Text(s, 5);
            row.Body = Text(s, 6);
            row.ReferMessage = Text(s, 7);
            row.MessageType = Text(s, 8);
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        return rows.size();
    }

private:
    static void Bind(sqlite3_stmt* s, int i, const std::optional<std::string>& text) {
        sqlite3_bind_text(s, i, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    }
    static std::optional<std::string> Text(sqlite3_stmt* s, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
    }
    sqlite3* db_ = nullptr;
};

const std::string& Folder() {
    return Bench::TempFolder("chat-history-bench");
}

void BM_HistoryPageAddAsync(benchmark::State& state) {
    Bench::TheHost("chat-history-bench");
    RealmManager::SetUserId("page");
    static long next = 0;
    for (auto _ : state) {
        std::vector<Host::Task<>> adds;
        for (int i = 0; i < kPage; ++i) adds.push_back(RealmManager::AddAsync(Row(next++, i)));
        // The adds complete on the pool; their outcome is there to read once they have.
        for (auto& add : adds)
            while (!add.IsCompleted()) std::this_thread::yield();
        for (auto& add : adds)
            if (!add.IsCompletedSuccessfully()) state.SkipWithError("an add failed");
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_HistoryPageAddAsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HistoryPagePlainSqlite(benchmark::State& state) {
    PlainDatabase db(Folder() + "/plain-page.db");
    static long next = 0;
    for (auto _ : state)
        for (int i = 0; i < kPage; ++i) db.Insert(Row(next++, i));
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_HistoryPagePlainSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 rows over 1,000 peers, written once in one transaction.
void Fill(const std::function<void(const ChatMessageDataBaseModel&)>& add) {
    for (long i = 0; i < kRows; ++i) add(Row(i, static_cast<int>(i % kPeers)));
}

// The history database of 100,000 rows the two query benchmarks read.
const std::string& QueryDatabase() {
    static const std::string path = [] {
        Bench::TheHost("chat-history-bench");
        RealmManager::SetUserId("query");
        // One transaction for the fill.
        PlainDatabase fill(RealmManager::DatabasePath("query"));
        fill.Exec("BEGIN");
        Fill([&](const ChatMessageDataBaseModel& row) { fill.Insert(row); });
        fill.Exec("COMMIT");
        return RealmManager::DatabasePath("query");
    }();
    return path;
}

void BM_HistoryPeerQuery(benchmark::State& state) {
    QueryDatabase();
    const std::string peer = "gateway2|g1:1.0|c7@chat.example";
    std::size_t found = 0;
    for (auto _ : state) {
        RealmQuery query;
        query.peer = peer;
        query.newestFirst = true;
        found = RealmManager::GetAll(query).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != kRows / kPeers) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryPeerQuery)->Unit(benchmark::kMicrosecond);

void BM_HistoryPeerQueryPlainSqlite(benchmark::State& state) {
    PlainDatabase db(QueryDatabase());
    const std::string peer = "gateway2|g1:1.0|c7@chat.example";
    if (db.QueryPeer(peer) != kRows / kPeers) state.SkipWithError("wrong row count");
    for (auto _ : state) benchmark::DoNotOptimize(db.QueryPeer(peer));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryPeerQueryPlainSqlite)->Unit(benchmark::kMicrosecond);

// A session file of 1,000 sessions, each changed ten times.
std::string SessionFileText() {
    using namespace Vyn::Chat;
    std::string text;
    for (int change = 0; change < 10; ++change)
        for (int i = 0; i < 1000; ++i) {
            ChatMessage message;
            message.id = "m" + std::to_string(change);
            message.from = "gateway2|g1:1.0|c" + std::to_string(i) + "@chat.example";
            message.to = "gateway2|g1:1.0|me@chat.example";
            message.dbid = std::to_string(change * 1000 + i);
            message.messageType = MsgType::PeerToPeer;
            message.timeStamp = Host::DateTime(2024, 1, 1).Ticks() + change;
            message.payload = Payload::FromJson(R"({"payloadTypeInString":"text","payloadTypeInEnum":0,)"
                                                R"("textPayloadValue":{"payloadTypeInEnum":0,"content":"hi"}})");
            text += SessionListFile::SerializeSessionInfo(*message.from, SessionInfo::CreateSessionInfo(message, {}),
                                                          false);
            text += '\n';
        }
    return text;
}

void BM_SessionListReadBackAndCompaction(benchmark::State& state) {
    using namespace Vyn::Chat;
    const std::string text = SessionFileText();
    const std::string path = Folder() + "/sessionList_bench";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        state.ResumeTiming();
        SessionMap map;
        SessionListFile::UpdateSession(path, map);
        std::unique_lock lock(SessionListFile::Lock());
        SessionListFile::Rewrite(path, map.Snapshot());
        if (map.Count() != 1000) state.SkipWithError("lost sessions");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SessionListReadBackAndCompaction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
