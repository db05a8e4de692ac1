// Host::SharedSlot<T>: a shared pointer that any thread loads and replaces, behind a lock. The
// standard library's atomic shared pointer (GCC 12) reads its pointer without ordering that read
// before the next store, which is a data race; a slot orders every load and store. Any thread.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace Host {

template <typename T>
class SharedSlot {
public:
    SharedSlot() = default;
    explicit SharedSlot(std::shared_ptr<T> value) : value_(std::move(value)) {}
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> Load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    // The value held before goes after the lock, so that its destructor runs outside it.
    void Store(std::shared_ptr<T> value) { Exchange(std::move(value)); }
    std::shared_ptr<T> Exchange(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        value_.swap(value);
        return value;
    }
    // Replaces the value with `change(value)`, called under the lock (it must not use the slot).
    template <typename Change>
    void Update(const Change& change) {
        std::shared_ptr<T> before;
        std::lock_guard lock(mutex_);
        before = value_;
        value_ = change(before);
    }
    // Stores `value` only when the slot is empty; returns what the slot holds then.
    std::shared_ptr<T> StoreIfEmpty(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        if (!value_) value_ = std::move(value);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace Host
