// Vyn::RealmManager: the chat's local databases, one per character. So far it keeps which
// character's database is open and which are open at all; the database itself comes with the chat.
// One per running host; main thread.
#pragma once

#include <string>
#include <vector>

namespace Vyn {

class RealmManager {
public:
    // The character whose local chat database is in use; its database counts as open.
    static void SetUserId(const std::string& userId);
    // Closes every open chat database; the user id stays.
    static void CloseAllRealms();
    // The last user id set ("" before one) and the databases open now, in the order they opened.
    static std::string UserId();
    static std::vector<std::string> OpenRealms();
};

}  // namespace Vyn
