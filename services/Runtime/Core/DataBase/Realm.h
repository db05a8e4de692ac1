// Vyn::Realm: one character's chat history database, an SQLite file holding the table
// "ChatMessageDataBaseModel" (primary key "Dbid", indexes on "From" and "To", user_version 1),
// kept in write-ahead-log mode with every commit synced, so that a commit survives a crash or a
// power cut (the log's writes are gathered until that sync, see BufferedLogVfs.h). Every
// statement binds its values and is prepared once per handle. Calls from any thread are serialised
// on the handle; once closed, every call fails with RealmError.
//
// Queued adds (AddAsync): one writer thread per handle takes every row queued so far and adds
// them in one transaction, so rows that arrive while a commit is under way share the next one;
// rows queued while it adds them join that transaction (for 20 ms at most), so that a burst goes
// in one transaction rather than a first row alone and then the rest.
// A row is stored once its transaction has committed; its task ends then (or with its own
// error). Until then the row is only in the queue: every other call of the handle first writes
// what is queued, so a read or write after an add sees it, and closing writes it before the file
// closes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/routine/TaskCompletionSource.h"
#include "services/Runtime/Core/DataBase/ChatMessageDataBaseModel.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Vyn {

class RealmError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which rows a query reads or a removal takes; every filter set must hold. Times are ticks.
struct RealmQuery {
    std::optional<std::int64_t> atOrBefore{};
    std::optional<std::int64_t> atOrAfter{};
    std::optional<std::int64_t> before{};
    // Rows whose "To" or "From" equals it.
    std::optional<std::string> peer{};
    std::optional<std::string> to{};
    std::optional<std::string> from{};
    // Ordered by "TimeStamp" (then "Dbid"), newest first or oldest first.
    bool newestFirst = false;
    // At most this many rows; none: all.
    std::optional<std::size_t> limit{};
};

class Realm {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens the file, creating it and its table when missing; throws RealmError when it can't be
    // opened or holds a newer schema.
    explicit Realm(std::string path);
    ~Realm();
    Realm(const Realm&) = delete;
    Realm& operator=(const Realm&) = delete;

    const std::string& Path() const { return path_; }
    // Writes what is queued, then closes; the calls after it fail, queued adds among them.
    void Close();
    bool IsClosed() const;
    // The files the database keeps beside its own (journal, write-ahead log).
    static std::vector<std::string> CompanionFiles(const std::string& path);

    // Inserts the row; a stored "Dbid" (or none) fails with RealmError and leaves the stored row.
    void Add(const Chat::ChatMessageDataBaseModel& row);
    // Queues the row for the writer (see above); the task ends once the row's transaction has
    // committed, or with the row's error (the same as Add's). Any thread.
    Host::Task<void> AddAsync(Chat::ChatMessageDataBaseModel row);
    // In one transaction: the row of that key is removed, or given to `action` and written back.
    // False when there is none.
    bool Delete(const std::string& primaryKey);
    bool Update(const std::string& primaryKey, const std::function<void(Chat::ChatMessageDataBaseModel&)>& action);
    std::optional<Chat::ChatMessageDataBaseModel> Find(const std::string& primaryKey) const;
    std::vector<Chat::ChatMessageDataBaseModel> Query(const RealmQuery& query = {}) const;
    // Removes the rows the query's filters take, in one transaction; the count removed.
    std::size_t Remove(const RealmQuery& query);

    int UserVersion() const;
    // The file's page size in bytes.
    int PageSize() const;

private:
    // A queued add and, once written, its outcome.
    struct Pending {
        Chat::ChatMessageDataBaseModel row;
        Host::TaskCompletionSource<void> done;
        std::exception_ptr error{};
    };
    // A call's hold of the handle (see Realm.cpp).
    class Call;

    sqlite3* Handle() const;
    void Exec(const char* sql) const;
    // The handle's statement of that text, prepared on first use. Under mutex_.
    sqlite3_stmt* Prepared(const std::string& sql) const;
    void Insert(const Chat::ChatMessageDataBaseModel& row) const;
    // Under mutex_: adds every queued row in one transaction; the rows, each with its outcome.
    // `gather` (the writer): rows queued meanwhile join it while they keep coming (see Realm.cpp).
    std::vector<Pending> WriteQueued(bool gather = false) const;
    // Appends what is queued, looking for a short while when nothing is; false when nothing came
    // (or the handle closes).
    bool TakeQueued(std::vector<Pending>& rows) const;
    void WriterLoop();
    void StopWriter();

    std::string path_;
    mutable std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    mutable std::unordered_map<std::string, sqlite3_stmt*> statements_;

    // The queue: taken under queueMutex_, and only by one holding mutex_ as well (mutex_ first),
    // so that whoever holds mutex_ sees every queued row either in the queue or committed.
    mutable std::mutex queueMutex_;
    std::condition_variable queued_;
    mutable std::vector<Pending> queue_;
    bool closing_ = false;
    std::thread writer_;
};

}  // namespace Vyn
