/*
 * Holds the sessions in a list for their order and a hash map from id to list node for lookup,
 * both changed together under one mutex. Public methods take the mutex and the Locked helpers
 * expect it held, since a std::mutex can't be locked twice by one thread. Remove marks an id so
 * that Merge skips it, and storing the id again lifts the mark.
 */
#include "services/Runtime/Chat/SessionMap.h"

namespace Vyn::Chat {

std::optional<SessionInfo> SessionMap::Get(const std::string& id) const {
    std::lock_guard lock(mutex_);
    const auto it = index_.find(id);
    if (it == index_.end()) return std::nullopt;
    return it->second->second;
}

bool SessionMap::Contains(const std::string& id) const {
    std::lock_guard lock(mutex_);
    return index_.count(id) > 0;
}

std::size_t SessionMap::Count() const {
    std::lock_guard lock(mutex_);
    return index_.size();
}

SessionMap::Entries SessionMap::Snapshot() const {
    std::lock_guard lock(mutex_);
    return Entries(order_.begin(), order_.end());
}

bool SessionMap::TryAdd(const std::string& id, SessionInfo info) {
    std::lock_guard lock(mutex_);
    if (index_.count(id)) return false;
    SetLocked(id, std::move(info));
    return true;
}

void SessionMap::Set(const std::string& id, SessionInfo info) {
    std::lock_guard lock(mutex_);
    SetLocked(id, std::move(info));
}

void SessionMap::SetLocked(const std::string& id, SessionInfo info) {
    removed_.erase(id);
    const auto it = index_.find(id);
    if (it != index_.end()) {
        it->second->second = std::move(info);
        return;
    }
    order_.emplace_back(id, std::move(info));
    // List iterators stay valid while other nodes come and go, so the index can keep them.
    index_.emplace(id, std::prev(order_.end()));
}

bool SessionMap::Remove(const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto it = index_.find(id);
    if (it == index_.end()) return false;
    // The node goes first, since its iterator is stored in the index entry erased next.
    order_.erase(it->second);
    index_.erase(it);
    removed_.insert(id);
    return true;
}

SessionMap::Change SessionMap::Apply(const std::string& id, const SessionInfo& info) {
    std::lock_guard lock(mutex_);
    return ApplyLocked(id, info);
}

SessionMap::Change SessionMap::ApplyLocked(const std::string& id, const SessionInfo& info) {
    const auto it = index_.find(id);
    if (it == index_.end()) {
        SetLocked(id, info);
        return Change::Added;
    }
    SessionInfo& stored = it->second->second;
    if (!info.hasLatestMessage) return Change::None;
    // Equal times pass: a stored time of 200 gives way to 200 or 201 but not to 199.
    if (stored.hasLatestMessage && info.latestMessage.timeStamp < stored.latestMessage.timeStamp) return Change::None;
    stored = info;
    return Change::Refreshed;
}

void SessionMap::Merge(const Entries& entries) {
    std::lock_guard lock(mutex_);
    // One lock spans the whole merge, so no other call sees it half done.
    for (const auto& [id, info] : entries)
        if (!removed_.count(id)) ApplyLocked(id, info);
}

}  // namespace Vyn::Chat
