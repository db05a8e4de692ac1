#include "services/Runtime/Core/DataBase/Realm.h"

#include <sqlite3.h>

#include <utility>

namespace Vyn {

namespace {

using Chat::ChatMessageDataBaseModel;

constexpr const char* kColumns =
    R"("Dbid","Tid","TimeStamp","From","To","MessageSubType","Body","ReferMessage","MessageType")";

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw RealmError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// A prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(const std::optional<std::string>& text) {
        const int rc =
            text ? sqlite3_bind_text(stmt_, ++index_, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT)
                 : sqlite3_bind_null(stmt_, ++index_);
        if (rc != SQLITE_OK) Fail(db_, "bind");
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

Realm::Realm(std::string path) : path_(std::move(path)) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw RealmError("can't open " + path_ + ": " + reason);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        // A commit reaches the disk before it returns, so a crash loses nothing stored.
        Exec("PRAGMA synchronous=FULL");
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

void Realm::Close() {
    std::lock_guard lock(mutex_);
    if (!db_) return;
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

int Realm::UserVersion() const {
    std::lock_guard lock(mutex_);
    Statement s(Handle(), "PRAGMA user_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

void Realm::Add(const ChatMessageDataBaseModel& row) {
    std::lock_guard lock(mutex_);
    Statement s(Handle(),
                std::string(R"(INSERT INTO "ChatMessageDataBaseModel" ()") + kColumns + ") VALUES (?,?,?,?,?,?,?,?,?)");
    s.BindRow(row);
    s.Step();
}

bool Realm::Delete(const std::string& primaryKey) {
    std::lock_guard lock(mutex_);
    Statement s(Handle(), R"(DELETE FROM "ChatMessageDataBaseModel" WHERE "Dbid" = ?)");
    s.Bind(std::optional<std::string>(primaryKey));
    s.Step();
    return sqlite3_changes(db_) > 0;
}

bool Realm::Update(const std::string& primaryKey, const std::function<void(ChatMessageDataBaseModel&)>& action) {
    std::lock_guard lock(mutex_);
    Transaction transaction(Handle(), [this](const char* sql) { Exec(sql); });
    std::optional<ChatMessageDataBaseModel> row = Find(primaryKey);
    if (!row) return false;
    if (action) action(*row);
    Statement s(db_,
                std::string(R"(UPDATE "ChatMessageDataBaseModel" SET ("Dbid","Tid","TimeStamp","From","To",)") +
                    R"("MessageSubType","Body","ReferMessage","MessageType") = (?,?,?,?,?,?,?,?,?) WHERE "Dbid" = ?)");
    s.BindRow(*row);
    s.Bind(std::optional<std::string>(primaryKey));
    s.Step();
    transaction.Commit();
    return true;
}

std::optional<ChatMessageDataBaseModel> Realm::Find(const std::string& primaryKey) const {
    std::lock_guard lock(mutex_);
    Statement s(Handle(), std::string("SELECT ") + kColumns + R"( FROM "ChatMessageDataBaseModel" WHERE "Dbid" = ?)");
    s.Bind(std::optional<std::string>(primaryKey));
    if (!s.Step()) return std::nullopt;
    return s.Row();
}

std::vector<ChatMessageDataBaseModel> Realm::Query(const RealmQuery& query) const {
    std::lock_guard lock(mutex_);
    std::string sql = std::string("SELECT ") + kColumns + R"( FROM "ChatMessageDataBaseModel")" + Where(query);
    sql +=
        query.newestFirst ? R"( ORDER BY "TimeStamp" DESC, "Dbid" DESC)" : R"( ORDER BY "TimeStamp" ASC, "Dbid" ASC)";
    if (query.limit) sql += " LIMIT ?";
    Statement s(Handle(), sql);
    BindFilters(s, query);
    if (query.limit) s.Bind(static_cast<std::int64_t>(*query.limit));
    std::vector<ChatMessageDataBaseModel> rows;
    while (s.Step()) rows.push_back(s.Row());
    return rows;
}

std::size_t Realm::Remove(const RealmQuery& query) {
    std::lock_guard lock(mutex_);
    Transaction transaction(Handle(), [this](const char* sql) { Exec(sql); });
    Statement s(db_, R"(DELETE FROM "ChatMessageDataBaseModel")" + Where(query));
    BindFilters(s, query);
    s.Step();
    const auto count = static_cast<std::size_t>(sqlite3_changes(db_));
    transaction.Commit();
    return count;
}

}  // namespace Vyn
