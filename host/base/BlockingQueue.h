// Host::BlockingQueue: a queue whose consumer blocks until an item arrives, adding is completed,
// or its token is cancelled. Any thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>

#include "host/base/CancellationToken.h"

namespace Host {

template <typename T>
class BlockingQueue {
public:
    // Returns false once adding was completed (the item is dropped).
    bool Add(T item) {
        {
            std::lock_guard lock(mutex_);
            if (completed_) return false;
            items_.push_back(std::move(item));
        }
        cv_.notify_one();
        return true;
    }

    // No more items will be added; takers drain what is left, then get none.
    void CompleteAdding() {
        {
            std::lock_guard lock(mutex_);
            completed_ = true;
        }
        cv_.notify_all();
    }

    // Waits for an item. None when adding is complete and the queue empty, or when `token` is cancelled.
    std::optional<T> Take(const CancellationToken& token = {}) {
        std::unique_lock lock(mutex_);
        if (!Wait(lock, token)) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    // Waits as Take does, then moves every queued item, in order, to the end of `into`: one lock
    // for a whole backlog. False, with nothing moved, where Take would give none.
    bool TakeAll(std::deque<T>& into, const CancellationToken& token = {}) {
        std::unique_lock lock(mutex_);
        if (!Wait(lock, token)) return false;
        if (into.empty()) {
            items_.swap(into);
        } else {
            std::move(items_.begin(), items_.end(), std::back_inserter(into));
            items_.clear();
        }
        return true;
    }

    std::optional<T> TryTake() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

    bool IsCompleted() const {
        std::lock_guard lock(mutex_);
        return completed_ && items_.empty();
    }

private:
    // Until an item, completion or cancellation; true when there is an item to take.
    bool Wait(std::unique_lock<std::mutex>& lock, const CancellationToken& token) {
        const auto ready = [&] { return !items_.empty() || completed_ || token.IsCancellationRequested(); };
        if (token.CanBeCancelled()) {
            // The token is polled: a callback registered on it could outlive this queue.
            while (!cv_.wait_for(lock, std::chrono::milliseconds(20), ready)) {
            }
        } else {
            cv_.wait(lock, ready);
        }
        return !token.IsCancellationRequested() && !items_.empty();
    }

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<T> items_;
    bool completed_ = false;
};

}  // namespace Host
