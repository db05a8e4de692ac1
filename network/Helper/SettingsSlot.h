// Helper::SettingsSlot: one process-wide settings value of the connection package (a client's or a
// server's defaults), read whole and replaced whole under its lock. Any thread.
#pragma once

#include <mutex>
#include <utility>

namespace Helper {

template <typename T>
class SettingsSlot {
public:
    void Set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    T Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace Helper
