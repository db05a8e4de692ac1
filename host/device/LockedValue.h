// Host::LockedValue: a value that any thread reads and replaces whole under a lock, for the host's
// process-wide settings (device value overrides). Any thread.
#pragma once

#include <mutex>
#include <utility>

namespace Host {

template <typename T>
class LockedValue {
public:
    LockedValue() = default;
    explicit LockedValue(T initial) : value_(std::move(initial)) {}

    T Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    // What `read` answers for the value, under the lock (reads one field without copying the rest).
    template <typename F>
    auto Read(F&& read) const {
        std::lock_guard lock(mutex_);
        return read(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace Host
