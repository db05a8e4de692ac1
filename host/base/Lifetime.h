// Host::Lifetime and Host::WeakGuard: how a callback tells that its receiver has gone. A receiver
// holds a Lifetime (every Host::Object does); a guard taken from it answers "expired" once the
// receiver is destroyed or its lifetime ended, so whoever holds the callback skips and drops it
// instead of calling into freed memory. Guards are read from any thread; a lifetime ends on the
// thread that owns its receiver.
#pragma once

#include <atomic>
#include <concepts>
#include <memory>

namespace Host {

namespace Detail {
// Shared between a lifetime and the guards taken from it.
struct Life {
    std::atomic<bool> alive{true};
};
}  // namespace Detail

class WeakGuard {
public:
    // Watches nothing: never expires (a plain callable, or a key the holder cannot watch).
    WeakGuard() = default;

    // True when the guard watches a receiver.
    bool Watches() const { return life_ != nullptr; }
    // True when the guard watches a receiver that is still there.
    bool Alive() const { return life_ && life_->alive.load(std::memory_order_relaxed); }
    // True when the guard watches a receiver that has gone.
    bool Expired() const { return life_ && !life_->alive.load(std::memory_order_relaxed); }

private:
    friend class Lifetime;
    explicit WeakGuard(std::shared_ptr<const Detail::Life> life) : life_(std::move(life)) {}
    std::shared_ptr<const Detail::Life> life_;
};

// Held by a receiver as a member. Copying or moving a receiver gives the copy a lifetime of its
// own: guards keep watching the object they were taken from.
class Lifetime {
public:
    Lifetime() : life_(std::make_shared<Detail::Life>()) {}
    ~Lifetime() { End(); }
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    // Expires every guard taken from this lifetime (and every one taken later).
    void End() { life_->alive.store(false, std::memory_order_relaxed); }
    bool Ended() const { return !life_->alive.load(std::memory_order_relaxed); }

    WeakGuard Guard() const { return WeakGuard(life_); }

private:
    std::shared_ptr<Detail::Life> life_;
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

}  // namespace Host
