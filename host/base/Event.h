// Host::Event: a multicast callback list keyed by listener, as engine and framework events need.
// Any thread may add, remove or raise. A handler removed during a raise is not called after the
// removal; a handler added during a raise is first called by the next raise.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Host {

// Identifies one subscription, or every subscription made under one owner pointer.
using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; the returned id removes it again.
    ListenerId Add(Handler handler) { return AddEntry(nullptr, std::move(handler)); }

    // Adds a handler under an owner key; RemoveAll(owner) removes every handler of that owner.
    ListenerId Add(const void* owner, Handler handler) { return AddEntry(owner, std::move(handler)); }

    // Removes one subscription. Returns false when the id is unknown.
    bool Remove(ListenerId id) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed.store(true);
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Removes every subscription made under `owner`; returns how many went.
    int RemoveAll(const void* owner) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if ((*it)->owner == owner && owner != nullptr) {
                (*it)->removed.store(true);
                it = entries_.erase(it);
                ++n;
            } else {
                ++it;
            }
        }
        return n;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_) e->removed.store(true);
        entries_.clear();
    }

    bool Contains(const void* owner) const {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_)
            if (e->owner == owner) return true;
        return false;
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    bool Empty() const { return Count() == 0; }

    // Calls every handler subscribed when the raise began, in subscription order. Exceptions
    // thrown by a handler propagate to the caller; the handlers after it are not called.
    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty()) return;
            snapshot = entries_;
        }
        for (auto& e : snapshot) {
            if (!e->removed.load()) e->handler(args...);
        }
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        ListenerId id;
        const void* owner;
        Handler handler;
        std::atomic<bool> removed{false};
    };

    ListenerId AddEntry(const void* owner, Handler handler) {
        auto e = std::make_shared<Entry>();
        e->owner = owner;
        e->handler = std::move(handler);
        std::lock_guard lock(mutex_);
        e->id = ++lastId_;
        entries_.push_back(e);
        return e->id;
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace Host
