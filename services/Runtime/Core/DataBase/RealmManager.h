// Vyn::RealmManager: the chat's local databases, one file per character
// ("<files>/vyn/database/<character id>.realm"): which character's database is current, the handles
// open so far, and the row operations on the current one. The account code selects the character
// at its login and closes everything at logout. Per running host; main thread, except that the
// handles it gives out serialise their own calls, queued adds are written by each handle's writer
// thread and removals run on the pool.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/routine/Task.h"
#include "services/Runtime/Core/DataBase/ChatMessageDataBaseModel.h"
#include "services/Runtime/Core/DataBase/Realm.h"

namespace Vyn {

class RealmManager {
public:
    // The character whose database is in use; it is opened at once.
    static void SetUserId(const std::string& userId);
    // The current character's database, opened on first use; null (with a line) before a user id
    // or when it can't be opened.
    static std::shared_ptr<Realm> GetRealmInstance();
    // Closes every open database; the user id stays.
    static void CloseAllRealms();
    // Closes every open database, then removes the current character's file and its companions;
    // a failure to remove reaches the caller.
    static void DeleteRealmInstance();

    // The row operations on the current database; each throws RealmError when there is none or
    // the database fails. An add fails for a stored "Dbid" and keeps the stored row; Delete and
    // Update of an absent key change nothing.
    static void Add(const Chat::ChatMessageDataBaseModel& row);
    // Queues the row for the handle's writer, which commits the rows queued together in one
    // transaction; the task ends once the row's is committed, or with its error. A read or write
    // after it sees the row (the handle writes its queue first).
    static Host::Task<void> AddAsync(Chat::ChatMessageDataBaseModel row);
    static void Delete(const std::string& primaryKey);
    static void Update(const std::string& primaryKey,
                       const std::function<void(Chat::ChatMessageDataBaseModel&)>& updateAction);
    static std::vector<Chat::ChatMessageDataBaseModel> GetAll(const RealmQuery& query = {});
    // Removes the rows the query's filters take in one write on the pool; the task gives the count.
    static Host::Task<std::size_t> RemoveAsync(RealmQuery query);

    // The app's writable files folder (Android's files folder; the Android fallback
    // "/data/data/<package>/files" lies inside the persistent folder on this system).
    static std::string GetWritableOsLocation();
    // The folder of the database files, and the file of a user id: an id that is not one safe file
    // name (holding "/", "\\", "..", "%", NUL or a control character) is percent-encoded.
    static std::string DatabaseDirectory();
    static std::string DatabasePath(const std::string& userId);

    // The last user id set ("" before one) and the users whose databases are open now, in the
    // order they opened.
    static std::string UserId();
    static std::vector<std::string> OpenRealms();
};

}  // namespace Vyn
