// Host::Lifetime and Host::WeakGuard: how a callback tells that its receiver has gone. A receiver
// holds a Lifetime (every Host::Object does); a guard taken from it answers "expired" once the
// receiver is destroyed or its lifetime ended, so whoever holds the callback skips and drops it
// instead of calling into freed memory. Guards are read from any thread; a lifetime ends on the
// thread that owns its receiver.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Host {

namespace Detail {
// Shared between a lifetime and the guards taken from it; counted by hand so that a guard is one
// pointer wide (registries keep one per entry).
struct Life {
    std::atomic<bool> alive{true};
    std::atomic<std::uint32_t> holders{1};

    static Life* Hold(Life* life) {
        if (life) life->holders.fetch_add(1, std::memory_order_relaxed);
        return life;
    }
    static void Release(Life* life) {
        if (life && life->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete life;
    }
};
}  // namespace Detail

class WeakGuard {
public:
    // Watches nothing: never expires (a plain callable, or a key the holder cannot watch).
    WeakGuard() = default;
    WeakGuard(const WeakGuard& other) : life_(Detail::Life::Hold(other.life_)) {}
    WeakGuard(WeakGuard&& other) noexcept : life_(std::exchange(other.life_, nullptr)) {}
    WeakGuard& operator=(WeakGuard other) noexcept {
        std::swap(life_, other.life_);
        return *this;
    }
    ~WeakGuard() { Detail::Life::Release(life_); }

    // True when the guard watches a receiver.
    bool Watches() const { return life_ != nullptr; }
    // True when the guard watches a receiver that is still there.
    bool Alive() const { return life_ && life_->alive.load(std::memory_order_relaxed); }
    // True when the guard watches a receiver that has gone.
    bool Expired() const { return life_ && !life_->alive.load(std::memory_order_relaxed); }

private:
    friend class Lifetime;
    explicit WeakGuard(Detail::Life* life) : life_(Detail::Life::Hold(life)) {}
    Detail::Life* life_ = nullptr;
};

// Held by a receiver as a member. Copying or moving a receiver gives the copy a lifetime of its
// own: guards keep watching the object they were taken from.
class Lifetime {
public:
    Lifetime() : life_(new Detail::Life) {}
    ~Lifetime() {
        End();
        Detail::Life::Release(life_);
    }
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    // Expires every guard taken from this lifetime (and every one taken later).
    void End() { life_->alive.store(false, std::memory_order_relaxed); }
    bool Ended() const { return !life_->alive.load(std::memory_order_relaxed); }

    WeakGuard Guard() const { return WeakGuard(life_); }

private:
    Detail::Life* life_;
};

// A receiver the base can watch: one that hands out a guard of its lifetime.
template <typename T>
concept Watchable = requires(const T& receiver) {
    { receiver.Lifeline() } -> std::same_as<WeakGuard>;
};

// The guard of `receiver`, or one that watches nothing for a null pointer.
template <Watchable T>
WeakGuard GuardOf(const T* receiver) {
    return receiver ? receiver->Lifeline() : WeakGuard{};
}

// `fn` bound to the receiver `guard` watches: called after the receiver has gone, it does nothing
// and answers a default value. For a callback handed to code that may answer after its receiver
// went (a request, a platform call, a step queued for later). The guard is read on the thread that
// calls; a receiver that other threads reach while it goes is shared instead (a weak pointer).
template <typename Fn>
auto Bind(WeakGuard guard, Fn fn) {
    return [guard = std::move(guard), fn = std::move(fn)](auto&&... args) mutable {
        using Result = std::invoke_result_t<Fn&, decltype(args)...>;
        if (guard.Expired()) {
            if constexpr (std::is_void_v<Result>)
                return;
            else
                return Result{};
        }
        return fn(std::forward<decltype(args)>(args)...);
    };
}
template <Watchable T, typename Fn>
auto Bind(const T* receiver, Fn fn) {
    return Bind(GuardOf(receiver), std::move(fn));
}

}  // namespace Host
