#include "services/Runtime/Core/DataBase/Realm.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <thread>
#include <utility>

#include "host/storage/AtomicFile.h"
#include "services/Runtime/Core/DataBase/BufferedLogVfs.h"

namespace Vyn {

namespace {

using Chat::ChatMessageDataBaseModel;

// How far the writer gathers a run of rows into one transaction: how long it looks for more once
// the queue is empty (a producer of a run adds a row every few microseconds), the longest it
// gathers (the handle's other calls wait meanwhile) and the most rows it takes.
constexpr auto kGatherLook = std::chrono::microseconds(50);
constexpr auto kGatherLimit = std::chrono::milliseconds(20);
constexpr std::size_t kGatherRows = 10000;

// The page of a new file. A batch of rows from many peers changes one page of the "From" index per
// row, and each changed page is written whole to the log and synced at the commit: pages of 1 KiB
// rather than the library's 4 KiB cut a burst's log to less than half. A message row of the usual
// size still fits one page (a longer one continues on further pages). A file made before keeps its
// own page size.
constexpr int kNewFilePageSize = 1024;
// How much log is kept before it is copied into the file, whatever the file's page size: the copy
// holds up the writes, and an index page that many batches changed is copied once for all of them
// (64 MiB took a burst of 1,000 rows about a fifth faster than 16 MiB). The log is removed when the
// file closes; after a crash, the next open reads it through once.
constexpr int kCheckpointBytes = 64 << 20;

// The history holds the player's messages: its files are the owner's alone. A new file is made
// here with those bits (the library gives its log and shared-memory files the bits of the
// database file), and those an older version made readable by everyone are narrowed.
void KeepPrivate(const std::string& path) {
    if (const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); fd >= 0) {
        ::close(fd);
        return;
    }
    Host::RestrictToOwner(path);
    for (const std::string& companion : Realm::CompanionFiles(path)) Host::RestrictToOwner(companion);
}

constexpr const char* kColumns =
    R"("Dbid","Tid","TimeStamp","From","To","MessageSubType","Body","ReferMessage","MessageType")";
const std::string kInsert =
    std::string(R"(INSERT INTO "ChatMessageDataBaseModel" ()") + kColumns + ") VALUES (?,?,?,?,?,?,?,?,?)";

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw RealmError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// One use of a kept statement: bound from the first placeholder on, reset and cleared when it
// goes. Bound texts are not copied: they must outlive the use.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(const std::optional<std::string>& text) {
        const int rc =
            text ? sqlite3_bind_text(stmt_, ++index_, text->data(), static_cast<int>(text->size()), SQLITE_STATIC)
                 : sqlite3_bind_null(stmt_, ++index_);
        if (rc != SQLITE_OK) Fail(db_, "bind");
    }
    void Bind(const std::string& text) {
        if (sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) != SQLITE_OK)
            Fail(db_, "bind");
    }
    void Bind(std::int64_t value) {
        if (sqlite3_bind_int64(stmt_, ++index_, value) != SQLITE_OK) Fail(db_, "bind");
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, "step");
    }
    std::optional<std::string> Text(int column) const {
        if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

    ChatMessageDataBaseModel Row() const {
        ChatMessageDataBaseModel row;
        row.Dbid = Text(0);
        row.Tid = Text(1);
        row.TimeStamp = Int(2);
        row.From = Text(3);
        row.To = Text(4);
        row.MessageSubType = Text(5);
        row.Body = Text(6);
        row.ReferMessage = Text(7);
        row.MessageType = Text(8);
        return row;
    }
    void BindRow(const ChatMessageDataBaseModel& row) {
        Bind(row.Dbid);
        Bind(row.Tid);
        Bind(row.TimeStamp);
        Bind(row.From);
        Bind(row.To);
        Bind(row.MessageSubType);
        Bind(row.Body);
        Bind(row.ReferMessage);
        Bind(row.MessageType);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
};

// Rolls back unless committed.
class Transaction {
public:
    Transaction(sqlite3* db, const std::function<void(const char*)>& exec) : db_(db), exec_(exec) {
        exec_("BEGIN IMMEDIATE");
    }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        exec_("COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    std::function<void(const char*)> exec_;
    bool done_ = false;
};

// The WHERE clause of the query's filters, with placeholders bound by BindFilters in this order.
std::string Where(const RealmQuery& q) {
    std::string where;
    auto add = [&where](const char* term) {
        where += where.empty() ? std::string(" WHERE ") + term : std::string(" AND ") + term;
    };
    if (q.atOrBefore) add(R"("TimeStamp" <= ?)");
    if (q.atOrAfter) add(R"("TimeStamp" >= ?)");
    if (q.before) add(R"("TimeStamp" < ?)");
    if (q.peer) add(R"(("To" = ? OR "From" = ?))");
    if (q.to) add(R"("To" = ?)");
    if (q.from) add(R"("From" = ?)");
    return where;
}

void BindFilters(Statement& s, const RealmQuery& q) {
    if (q.atOrBefore) s.Bind(*q.atOrBefore);
    if (q.atOrAfter) s.Bind(*q.atOrAfter);
    if (q.before) s.Bind(*q.before);
    if (q.peer) {
        s.Bind(q.peer);
        s.Bind(q.peer);
    }
    if (q.to) s.Bind(q.to);
    if (q.from) s.Bind(q.from);
}

}  // namespace

// A call on the handle: holds mutex_, having first written what was queued; the rows written
// are completed once the lock has gone, so that what waits on them may call the handle again.
class Realm::Call {
public:
    explicit Call(const Realm& realm, bool gather = false) : lock_(realm.mutex_) {
        written_ = realm.WriteQueued(gather);
    }
    ~Call() {
        lock_.unlock();
        for (Pending& p : written_) {
            if (p.error)
                p.done.TrySetException(p.error);
            else
                p.done.TrySetResult();
        }
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;
    std::vector<Pending> written_;
};

Realm::Realm(std::string path) : path_(std::move(path)) {
    // The handle is serialised by mutex_; the library's own lock would only be taken twice.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    KeepPrivate(path_);
    // The system's files, with the log's writes gathered (see BufferedLogVfs.h).
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, BufferedLogVfs::Name()) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw RealmError("can't open " + path_ + ": " + reason);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        // Only a file with no page yet takes it.
        Exec(("PRAGMA page_size=" + std::to_string(kNewFilePageSize)).c_str());
        // Commits append to the write-ahead log, and each is synced before it returns: a crash or a
        // power cut loses nothing committed. A file written with a rollback journal turns into
        // this mode at its first open; a file system without the log's shared memory keeps its
        // journal, synced the same.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        // The log is copied into the file once it holds kCheckpointBytes rather than the library's
        // 1,000 pages. It is not cut back after a copy: the next commits overwrite it from its start,
        // which syncs faster than a file that grows.
        Exec(("PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointBytes / PageSize())).c_str());
        // A page cache of 16 MiB rather than the library's 2 MiB: a batch's rows land all over the
        // "From" index, whose pages would otherwise be read back from the files for every batch.
        Exec("PRAGMA cache_size=-16384");
        const int version = UserVersion();
        if (version > kSchemaVersion) throw RealmError(path_ + " holds schema version " + std::to_string(version));
        if (version < kSchemaVersion) {
            Transaction transaction(db_, [this](const char* sql) { Exec(sql); });
            Exec(
                R"(CREATE TABLE IF NOT EXISTS "ChatMessageDataBaseModel" ("Dbid" TEXT NOT NULL PRIMARY KEY, "Tid" TEXT, )"
                R"("TimeStamp" INTEGER NOT NULL DEFAULT 0, "From" TEXT, "To" TEXT, "MessageSubType" TEXT, "Body" TEXT, )"
                R"("ReferMessage" TEXT, "MessageType" TEXT))");
            Exec(
                R"(CREATE INDEX IF NOT EXISTS "ChatMessageDataBaseModel_From" ON "ChatMessageDataBaseModel" ("From"))");
            Exec(R"(CREATE INDEX IF NOT EXISTS "ChatMessageDataBaseModel_To" ON "ChatMessageDataBaseModel" ("To"))");
            Exec("PRAGMA user_version=1");
            transaction.Commit();
        }
    } catch (const RealmError& e) {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        throw RealmError("can't open " + path_ + ": " + e.what());
    }
}

Realm::~Realm() {
    try {
        Close();
    } catch (const RealmError&) {
        // Nothing is left to tell; the handle is gone either way.
    }
}

void Realm::StopWriter() {
    std::thread writer;
    {
        std::lock_guard q(queueMutex_);
        closing_ = true;
        writer = std::move(writer_);
    }
    queued_.notify_all();
    // The writer writes what is queued before it ends. Nothing runs on its thread but the writes
    // (what waits on an add resumes on the main thread), so no close comes from there.
    if (writer.joinable()) writer.join();
}

void Realm::Close() {
    StopWriter();
    const Call call(*this);
    if (!db_) return;
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    const int rc = sqlite3_close(db_);
    db_ = nullptr;
    if (rc != SQLITE_OK) throw RealmError("close " + path_ + " failed: " + sqlite3_errstr(rc));
}

bool Realm::IsClosed() const {
    std::lock_guard lock(mutex_);
    return db_ == nullptr;
}

std::vector<std::string> Realm::CompanionFiles(const std::string& path) {
    return {path + "-journal", path + "-wal", path + "-shm"};
}

sqlite3* Realm::Handle() const {
    if (!db_) throw RealmError("the database " + path_ + " is closed");
    return db_;
}

void Realm::Exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(Handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw RealmError(reason);
    }
}

sqlite3_stmt* Realm::Prepared(const std::string& sql) const {
    sqlite3* db = Handle();
    const auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        Fail(db, "prepare");
    statements_.emplace(sql, stmt);
    return stmt;
}

int Realm::PageSize() const {
    std::lock_guard lock(mutex_);
    Statement s(Handle(), Prepared("PRAGMA page_size"));
    const int size = s.Step() ? static_cast<int>(s.Int(0)) : 0;
    return size > 0 ? size : 4096;
}

int Realm::UserVersion() const {
    std::lock_guard lock(mutex_);
    Statement s(Handle(), Prepared("PRAGMA user_version"));
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

void Realm::Insert(const ChatMessageDataBaseModel& row) const {
    Statement s(db_, Prepared(kInsert));
    s.BindRow(row);
    s.Step();
}

std::vector<Realm::Pending> Realm::WriteQueued(bool gather) const {
    std::vector<Pending> rows;
    {
        std::lock_guard q(queueMutex_);
        rows.swap(queue_);
    }
    if (rows.empty()) return rows;
    try {
        Transaction transaction(Handle(), [this](const char* sql) { Exec(sql); });
        const auto bound = std::chrono::steady_clock::now() + kGatherLimit;
        for (std::size_t next = 0;;) {
            for (; next < rows.size(); ++next) {
                Pending& p = rows[next];
                try {
                    Insert(p.row);
                } catch (const RealmError&) {
                    // A refused row (its key is stored) fails alone; a failure that ended the
                    // transaction fails them all.
                    if (sqlite3_get_autocommit(db_)) throw;
                    p.error = std::current_exception();
                }
            }
            if (!gather || rows.size() >= kGatherRows || std::chrono::steady_clock::now() >= bound) break;
            // Rows that come in a run (a synchronisation, a busy conversation) join the transaction
            // while they keep coming: those queued while the last ones went in are added too, and it
            // commits once none came meanwhile, nor in a short look after.
            if (!TakeQueued(rows)) break;
        }
        transaction.Commit();
    } catch (const RealmError&) {
        for (Pending& p : rows) p.error = std::current_exception();
    }
    return rows;
}

bool Realm::TakeQueued(std::vector<Pending>& rows) const {
    const auto until = std::chrono::steady_clock::now() + kGatherLook;
    for (;;) {
        {
            std::lock_guard q(queueMutex_);
            if (closing_) return false;
            if (!queue_.empty()) {
                rows.insert(rows.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
                queue_.clear();
                return true;
            }
        }
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::yield();
    }
}

void Realm::WriterLoop() {
    for (;;) {
        {
            std::unique_lock q(queueMutex_);
            queued_.wait(q, [this] { return !queue_.empty() || closing_; });
            if (queue_.empty()) return;
        }
        // The rows that came while the last commit was under way go in this one, with those that
        // follow them closely.
        const Call call(*this, true);
    }
}

Host::Task<void> Realm::AddAsync(ChatMessageDataBaseModel row) {
    Host::TaskCompletionSource<void> done;
    Host::Task<void> task = done.Task();
    {
        std::lock_guard q(queueMutex_);
        if (!closing_) {
            queue_.push_back(Pending{std::move(row), done});
            if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
            queued_.notify_one();
            return task;
        }
    }
    done.TrySetException(std::make_exception_ptr(RealmError("the database " + path_ + " is closed")));
    return task;
}

void Realm::Add(const ChatMessageDataBaseModel& row) {
    const Call call(*this);
    Insert(row);
}

bool Realm::Delete(const std::string& primaryKey) {
    const Call call(*this);
    Statement s(Handle(), Prepared(R"(DELETE FROM "ChatMessageDataBaseModel" WHERE "Dbid" = ?)"));
    s.Bind(primaryKey);
    s.Step();
    return sqlite3_changes(db_) > 0;
}

bool Realm::Update(const std::string& primaryKey, const std::function<void(ChatMessageDataBaseModel&)>& action) {
    const Call call(*this);
    Transaction transaction(Handle(), [this](const char* sql) { Exec(sql); });
    std::optional<ChatMessageDataBaseModel> row = Find(primaryKey);
    if (!row) return false;
    if (action) action(*row);
    Statement s(db_, Prepared(std::string(R"(UPDATE "ChatMessageDataBaseModel" SET ()") + kColumns +
                              R"() = (?,?,?,?,?,?,?,?,?) WHERE "Dbid" = ?)"));
    s.BindRow(*row);
    s.Bind(primaryKey);
    s.Step();
    transaction.Commit();
    return true;
}

std::optional<ChatMessageDataBaseModel> Realm::Find(const std::string& primaryKey) const {
    const Call call(*this);
    Statement s(Handle(),
                Prepared(std::string("SELECT ") + kColumns + R"( FROM "ChatMessageDataBaseModel" WHERE "Dbid" = ?)"));
    s.Bind(primaryKey);
    if (!s.Step()) return std::nullopt;
    return s.Row();
}

std::vector<ChatMessageDataBaseModel> Realm::Query(const RealmQuery& query) const {
    const Call call(*this);
    std::string sql = std::string("SELECT ") + kColumns + R"( FROM "ChatMessageDataBaseModel")" + Where(query);
    sql +=
        query.newestFirst ? R"( ORDER BY "TimeStamp" DESC, "Dbid" DESC)" : R"( ORDER BY "TimeStamp" ASC, "Dbid" ASC)";
    if (query.limit) sql += " LIMIT ?";
    Statement s(Handle(), Prepared(sql));
    BindFilters(s, query);
    if (query.limit) s.Bind(static_cast<std::int64_t>(*query.limit));
    std::vector<ChatMessageDataBaseModel> rows;
    while (s.Step()) rows.push_back(s.Row());
    return rows;
}

std::size_t Realm::Remove(const RealmQuery& query) {
    const Call call(*this);
    Transaction transaction(Handle(), [this](const char* sql) { Exec(sql); });
    Statement s(db_, Prepared(R"(DELETE FROM "ChatMessageDataBaseModel")" + Where(query)));
    BindFilters(s, query);
    s.Step();
    const auto count = static_cast<std::size_t>(sqlite3_changes(db_));
    transaction.Commit();
    return count;
}

}  // namespace Vyn
