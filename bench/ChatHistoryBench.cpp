// The chat history and session list, each beside the plain SQLite API in one run: a 20-row page
// (one synchronisation page) and a burst of 1,000 rows stored through the database's asynchronous
// adds, each waited for until committed, against the same rows inserted by one kept statement in
// one transaction per page or burst, with the same durability (write-ahead log, every commit
// synced); the per-peer newest-first query over 100,000 rows, all of a peer's rows and its last 50;
// and a login's read-back and compaction of a session file of 1,000 sessions x 10 lines.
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
constexpr int kBurst = 1000;
constexpr std::size_t kLast = 50;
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
    // `log`: in write-ahead-log mode, as a writer that syncs every commit and batches its rows
    // would use it; without, the file is left in the mode it has.
    explicit PlainDatabase(const std::string& path, bool log = false) {
        sqlite3_open(path.c_str(), &db_);
        if (log) Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec(R"(CREATE TABLE IF NOT EXISTS "ChatMessageDataBaseModel" ("Dbid" TEXT NOT NULL PRIMARY KEY, "Tid" TEXT, )"
             R"("TimeStamp" INTEGER NOT NULL DEFAULT 0, "From" TEXT, "To" TEXT, "MessageSubType" TEXT, "Body" TEXT, )"
             R"("ReferMessage" TEXT, "MessageType" TEXT))");
        Exec(R"(CREATE INDEX IF NOT EXISTS "ChatMessageDataBaseModel_From" ON "ChatMessageDataBaseModel" ("From"))");
        Exec(R"(CREATE INDEX IF NOT EXISTS "ChatMessageDataBaseModel_To" ON "ChatMessageDataBaseModel" ("To"))");
    }
    ~PlainDatabase() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // One statement, prepared once.
    void Insert(const ChatMessageDataBaseModel& row) {
        if (!insert_)
            sqlite3_prepare_v2(db_,
                               R"(INSERT INTO "ChatMessageDataBaseModel" ("Dbid","Tid","TimeStamp","From","To",)"
                               R"("MessageSubType","Body","ReferMessage","MessageType") VALUES (?,?,?,?,?,?,?,?,?))",
                               -1, &insert_, nullptr);
        sqlite3_stmt* s = insert_;
        int i = 0;
        for (const auto* text : {&row.Dbid, &row.Tid}) Bind(s, ++i, *text);
        sqlite3_bind_int64(s, ++i, row.TimeStamp);
        for (const auto* text :
             {&row.From, &row.To, &row.MessageSubType, &row.Body, &row.ReferMessage, &row.MessageType})
            Bind(s, ++i, *text);
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(s);
    }
    // The newest rows of the peer first; all of them, or the newest `limit`.
    std::size_t QueryPeer(const std::string& peer, std::optional<std::size_t> limit = std::nullopt) {
        sqlite3_stmt* s = nullptr;
        std::string sql =
            R"(SELECT "Dbid","Tid","TimeStamp","From","To","MessageSubType","Body","ReferMessage",)"
            R"("MessageType" FROM "ChatMessageDataBaseModel" WHERE ("To" = ? OR )"
            R"("From" = ?) ORDER BY "TimeStamp" DESC, "Dbid" DESC)";
        if (limit) sql += " LIMIT " + std::to_string(*limit);
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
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
    sqlite3_stmt* insert_ = nullptr;
};

const std::string& Folder() {
    return Bench::TempFolder("chat-history-bench");
}

// Queues `count` adds and waits until every one has committed.
void AddAndWait(benchmark::State& state, long& next, int count) {
    std::vector<Host::Task<>> adds;
    adds.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) adds.push_back(RealmManager::AddAsync(Row(next++, i % kPeers)));
    // The adds complete off the main thread; their outcome is there to read once they have.
    for (auto& add : adds)
        while (!add.IsCompleted()) std::this_thread::yield();
    for (auto& add : adds)
        if (!add.IsCompletedSuccessfully()) state.SkipWithError("an add failed");
}

void BM_HistoryPageAddAsync(benchmark::State& state) {
    Bench::TheHost("chat-history-bench");
    RealmManager::SetUserId("page");
    static long next = 0;
    for (auto _ : state) AddAndWait(state, next, kPage);
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_HistoryPageAddAsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain API's rows in one transaction of `count`.
void PlainBatch(PlainDatabase& db, long& next, int count) {
    db.Exec("BEGIN IMMEDIATE");
    for (int i = 0; i < count; ++i) db.Insert(Row(next++, i % kPeers));
    db.Exec("COMMIT");
}

void BM_HistoryPagePlainSqlite(benchmark::State& state) {
    PlainDatabase db(Folder() + "/plain-page.db", true);
    static long next = 0;
    for (auto _ : state) PlainBatch(db, next, kPage);
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_HistoryPagePlainSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many messages at once, as a long synchronisation or a busy conversation brings them.
void BM_HistoryBurstAddAsync(benchmark::State& state) {
    Bench::TheHost("chat-history-bench");
    RealmManager::SetUserId("burst");
    static long next = 0;
    for (auto _ : state) AddAndWait(state, next, kBurst);
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_HistoryBurstAddAsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HistoryBurstPlainSqlite(benchmark::State& state) {
    PlainDatabase db(Folder() + "/plain-burst.db", true);
    static long next = 0;
    for (auto _ : state) PlainBatch(db, next, kBurst);
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_HistoryBurstPlainSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The peer's rows, newest first: all of them (0) or the last 50.
void BM_HistoryPeerQuery(benchmark::State& state) {
    QueryDatabase();
    const std::optional<std::size_t> limit = state.range(0) ? std::optional(kLast) : std::nullopt;
    const std::string peer = "gateway2|g1:1.0|c7@chat.example";
    std::size_t found = 0;
    for (auto _ : state) {
        RealmQuery query;
        query.peer = peer;
        query.newestFirst = true;
        query.limit = limit;
        found = RealmManager::GetAll(query).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != (limit ? kLast : kRows / kPeers)) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryPeerQuery)->Arg(0)->Arg(kLast)->Unit(benchmark::kMicrosecond);

void BM_HistoryPeerQueryPlainSqlite(benchmark::State& state) {
    PlainDatabase db(QueryDatabase());
    const std::optional<std::size_t> limit = state.range(0) ? std::optional(kLast) : std::nullopt;
    const std::string peer = "gateway2|g1:1.0|c7@chat.example";
    if (db.QueryPeer(peer, limit) != (limit ? kLast : kRows / kPeers)) state.SkipWithError("wrong row count");
    for (auto _ : state) benchmark::DoNotOptimize(db.QueryPeer(peer, limit));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryPeerQueryPlainSqlite)->Arg(0)->Arg(kLast)->Unit(benchmark::kMicrosecond);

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
