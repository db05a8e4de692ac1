// Vyn::Realm: one character's chat history database, an SQLite file holding the table
// "ChatMessageDataBaseModel" (primary key "Dbid", indexes on "From" and "To", user_version 1).
// Every statement binds its values. Calls from any thread are serialised on the handle; once
// closed, every call fails with RealmError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/Runtime/Core/DataBase/ChatMessageDataBaseModel.h"

struct sqlite3;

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
    void Close();
    bool IsClosed() const;
    // The files the database keeps beside its own (journal, write-ahead log).
    static std::vector<std::string> CompanionFiles(const std::string& path);

    // Inserts the row; a stored "Dbid" (or none) fails with RealmError and leaves the stored row.
    void Add(const Chat::ChatMessageDataBaseModel& row);
    // In one transaction: the row of that key is removed, or given to `action` and written back.
    // False when there is none.
    bool Delete(const std::string& primaryKey);
    bool Update(const std::string& primaryKey, const std::function<void(Chat::ChatMessageDataBaseModel&)>& action);
    std::optional<Chat::ChatMessageDataBaseModel> Find(const std::string& primaryKey) const;
    std::vector<Chat::ChatMessageDataBaseModel> Query(const RealmQuery& query = {}) const;
    // Removes the rows the query's filters take, in one transaction; the count removed.
    std::size_t Remove(const RealmQuery& query);

    int UserVersion() const;

private:
    sqlite3* Handle() const;
    void Exec(const char* sql) const;

    std::string path_;
    mutable std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace Vyn
