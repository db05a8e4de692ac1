// Host::RunSetting<T>: a setting of the host (the platform kind, the console's level, the scene
// build list...) with a process default and, while a host runs, that run's own value. Set while a
// host runs, the value is the run's and goes with it, so the next host starts from the default
// again; set while none runs (a tool that runs no host, the app before its host starts), it is
// the default every run starts from. Any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace Host {

namespace Run {
// The serial of the running host's run; 0 while none runs. Any thread.
std::uint64_t Current();
// Called by the engine's context on the main thread: a run begins as its host starts and ends
// once the host has gone, which drops every setting's run value.
void Begin(std::uint64_t serial);
void End(std::uint64_t serial);
}  // namespace Run

namespace Detail {
// Every setting is known while it lives, so that the end of a run can drop its run value.
class RunValue {
public:
    RunValue();
    virtual ~RunValue();
    RunValue(const RunValue&) = delete;
    RunValue& operator=(const RunValue&) = delete;
    virtual void DropRunValue() = 0;
};
}  // namespace Detail

// Any value, read and changed under a lock.
template <typename T>
class RunSetting final : Detail::RunValue {
public:
    RunSetting() = default;
    explicit RunSetting(T initial) : default_(std::move(initial)) {}

    T Get() const {
        return Read([](const T& value) { return value; });
    }
    // What `read` answers for the value in force, under the lock (reads a part without a copy).
    template <typename F>
    auto Read(F&& read) const {
        std::lock_guard lock(mutex_);
        return read(InForce());
    }
    void Set(T value) {
        Update([&](T& v) { v = std::move(value); });
    }
    // Changes the value in place: while a host runs the run's own (made from the default at the
    // run's first change), else the default.
    template <typename F>
    auto Update(F&& change) {
        std::lock_guard lock(mutex_);
        return change(Writable());
    }

private:
    const T& InForce() const {
        const std::uint64_t run = Run::Current();
        return run && run_ && runSerial_ == run ? *run_ : default_;
    }
    T& Writable() {
        const std::uint64_t run = Run::Current();
        if (!run) return default_;
        if (!run_ || runSerial_ != run) {
            run_ = default_;
            runSerial_ = run;
        }
        return *run_;
    }
    void DropRunValue() override {
        std::optional<T> gone;  // destroyed outside the lock: it may read settings itself
        std::lock_guard lock(mutex_);
        gone.swap(run_);
    }

    mutable std::mutex mutex_;
    T default_{};
    std::optional<T> run_;
    std::uint64_t runSerial_ = 0;
};

// A small plain value (a flag, an enumeration), read without a lock: the log reads its level
// on every line.
template <typename T>
    requires(std::is_trivially_copyable_v<T> && std::atomic<T>::is_always_lock_free)
class RunSetting<T> final : Detail::RunValue {
public:
    RunSetting() = default;
    explicit RunSetting(T initial) : default_(initial) {}

    T Get() const {
        const std::uint64_t run = Run::Current();
        if (run && runSerial_.load(std::memory_order_acquire) == run) return run_.load(std::memory_order_relaxed);
        return default_.load(std::memory_order_relaxed);
    }
    void Set(T value) {
        const std::uint64_t run = Run::Current();
        if (!run) {
            default_.store(value, std::memory_order_relaxed);
            return;
        }
        run_.store(value, std::memory_order_relaxed);
        runSerial_.store(run, std::memory_order_release);
    }

private:
    void DropRunValue() override { runSerial_.store(0, std::memory_order_release); }

    std::atomic<T> default_{};
    std::atomic<T> run_{};
    std::atomic<std::uint64_t> runSerial_{0};
};

}  // namespace Host
