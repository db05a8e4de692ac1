// Vyn::Chat::SessionMap: the session list of one chat user in memory, session id -> SessionInfo in
// the order the sessions came. The main thread and the session file's worker use it at once; each
// call is whole. It remembers the sessions removed since it was made, so that a file read back
// later cannot bring them back. Any thread.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"
#include "services/Runtime/Chat/UserStructs/ChatMessage.h"

namespace Vyn::Chat {

class SessionMap {
public:
    using Entries = std::vector<std::pair<std::string, SessionInfo>>;

    // What Apply did.
    enum class Change { None = 0, Added = 1, Refreshed = 2 };

    SessionMap() = default;
    SessionMap(const SessionMap&) = delete;
    SessionMap& operator=(const SessionMap&) = delete;

    std::optional<SessionInfo> Get(const std::string& id) const;
    bool Contains(const std::string& id) const;
    std::size_t Count() const;
    // The entries at one moment, in order.
    Entries Snapshot() const;

    // Adds the entry unless the session is there; whether it added.
    bool TryAdd(const std::string& id, SessionInfo info);
    // Adds the entry or replaces the stored one in its place.
    void Set(const std::string& id, SessionInfo info);
    bool Remove(const std::string& id);

    // The session file's rule: a session not there is added; one there takes the entry when the
    // entry has a latest message and the stored one has none or one not later than it.
    Change Apply(const std::string& id, const SessionInfo& info);
    // Applies the entries of a file read back, in order, except those of sessions removed from
    // this map since it was made.
    void Merge(const Entries& entries);

private:
    using Node = std::pair<std::string, SessionInfo>;
    void SetLocked(const std::string& id, SessionInfo info);
    Change ApplyLocked(const std::string& id, const SessionInfo& info);

    mutable std::mutex mutex_;
    std::list<Node> order_;
    std::unordered_map<std::string, std::list<Node>::iterator> index_;
    std::unordered_set<std::string> removed_;
};

HOST_ENUM_NAMES(SessionMap::Change, None, Added, Refreshed);

}  // namespace Vyn::Chat
