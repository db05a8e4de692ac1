// Host::CallbackList: the list behind the host's multicast events and loop hooks. Entries carry an
// id, a tag of the holder's own (an owner key, a phase and order) and, optionally, the guard of
// their receiver. A run calls the entries that were listed when it began, in list order: removal
// during a run is deferred for that run (the removed entry is skipped, never called again), an
// entry added during a run is first called by the next one, and an entry whose receiver has gone
// is skipped and dropped quietly. Any thread: one lock guards the list, and no callback runs under it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "host/base/Lifetime.h"

namespace Host {

// Identifies one entry of a callback list.
using ListenerId = std::uint64_t;

template <typename Fn, typename Tag>
class CallbackList {
public:
    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    // Adds an entry at the end; the returned id removes it again.
    ListenerId Add(Fn fn, Tag tag = {}, WeakGuard guard = {}) {
        return Insert(std::move(fn), std::move(tag), std::move(guard), [](const Tag&, const Tag&) { return false; });
    }

    // Adds an entry after every entry that does not go after it (`after(listed, added)` says an
    // entry goes after the added one), so that equal entries keep the order they were added in.
    template <typename After>
    ListenerId Insert(Fn fn, Tag tag, WeakGuard guard, After after) {
        auto e = std::make_shared<Entry>(std::move(fn), std::move(tag), std::move(guard));
        std::lock_guard lock(mutex_);
        e->id = ++lastId_;
        auto it = entries_.end();
        while (it != entries_.begin() && after((*(it - 1))->tag, e->tag)) --it;
        entries_.insert(it, e);
        return e->id;
    }

    // Removes one entry. Returns false when the id is unknown.
    bool Remove(ListenerId id) {
        return RemoveWhere([id](const Entry& e) { return e.id == id; }, true) > 0;
    }

    // Removes every entry whose tag answers true; returns how many went.
    template <typename Pred>
    int RemoveIf(Pred pred) {
        return RemoveWhere([&pred](const Entry& e) { return pred(e.tag); }, false);
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_) e->removed.store(true);
        entries_.clear();
    }

    // True when an entry's tag answers true.
    template <typename Pred>
    bool Any(Pred pred) const {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_)
            if (pred(e->tag)) return true;
        return false;
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    // Calls `call(fn)` for each entry listed when the run began whose tag passes `filter`, in list
    // order. Exceptions from `call` propagate; the entries after it are not called.
    template <typename Filter, typename Call>
    void Run(Filter filter, Call call) {
        // A few entries are taken on the stack, so that raising an event with few listeners (or
        // running one phase of a longer list) allocates nothing.
        constexpr std::size_t kOnStack = 8;
        std::array<std::shared_ptr<Entry>, kOnStack> few;
        std::vector<std::shared_ptr<Entry>> many;
        std::span<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty()) return;
            std::size_t n = 0;
            std::size_t passing = 0;
            for (auto& e : entries_) passing += filter(e->tag) ? 1 : 0;
            if (passing <= kOnStack) {
                for (auto& e : entries_)
                    if (filter(e->tag)) few[n++] = e;
                snapshot = std::span(few.data(), n);
            } else {
                many.reserve(passing);
                for (auto& e : entries_)
                    if (filter(e->tag)) many.push_back(e);
                snapshot = std::span(many);
            }
        }
        for (auto& e : snapshot) {
            if (e->removed.load()) continue;
            if (e->guard.Expired()) {
                Remove(e->id);
                continue;
            }
            call(e->fn);
        }
    }

private:
    struct Entry {
        Entry(Fn f, Tag t, WeakGuard g) : tag(std::move(t)), guard(std::move(g)), fn(std::move(f)) {}
        ListenerId id = 0;
        Tag tag;
        WeakGuard guard;
        Fn fn;
        std::atomic<bool> removed{false};
    };

    template <typename Match>
    int RemoveWhere(Match match, bool first) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!match(**it)) {
                ++it;
                continue;
            }
            (*it)->removed.store(true);
            it = entries_.erase(it);
            ++n;
            if (first) break;
        }
        return n;
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace Host
