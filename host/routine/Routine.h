// Host::Routine: a step function written as a C++20 coroutine that `co_yield`s wait items, with
// enumerator semantics: MoveNext runs one step and Current() reads the item it yielded, so a
// driver can advance a routine by hand and re-yield its item. Copies share one routine; its frame
// (and what its locals hold) is released with the last copy. Main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <coroutine>
#include <exception>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "host/base/Any.h"
#include "host/routine/AsyncOperation.h"
#include "host/routine/BlockPool.h"
#include "host/routine/RoutineHandle.h"
#include "host/routine/Waits.h"

namespace Host {

class WaitItem;

class Routine {
public:
    struct promise_type;

    // No routine: MoveNext answers false.
    Routine() = default;
    Routine(const Routine& other) noexcept : promise_(other.promise_) { Retain(); }
    Routine(Routine&& other) noexcept : promise_(std::exchange(other.promise_, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(promise_, other.promise_);
        return *this;
    }
    ~Routine() { Release(); }

    // Runs the next step. False once the body has returned; rethrows what the body threw (the
    // routine has then ended).
    bool MoveNext();
    // The item the last step yielded; the next-frame item before the first step and after the end.
    const WaitItem& Current() const;

    bool IsStarted() const;
    bool IsDone() const;
    explicit operator bool() const { return promise_ != nullptr; }

    friend bool operator==(const Routine& a, const Routine& b) { return a.promise_ == b.promise_; }

private:
    friend class RoutineScheduler;
    // Takes a share of the routine whose promise is `p`.
    explicit Routine(promise_type* p) noexcept : promise_(p) { Retain(); }
    void Retain() const noexcept;
    void Release() noexcept;

    promise_type* promise_ = nullptr;
};

namespace Detail {
template <typename T>
struct IsSharedFuture : std::false_type {};
template <typename T>
struct IsSharedFuture<std::shared_future<T>> : std::true_type {
    using Result = T;
};
template <typename T>
struct IsFuture : std::false_type {};
template <typename T>
struct IsFuture<std::future<T>> : std::true_type {
    using Result = T;
};

// A future (typically a pool task's) as a wait that is over once the future holds its result.
template <typename T>
class FutureWait final : public CustomWait {
public:
    explicit FutureWait(std::shared_future<T> f) : future_(std::move(f)) {}
    bool IsDone() override {
        return !future_.valid() || future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private:
    std::shared_future<T> future_;
};
}  // namespace Detail

// One yielded item. Anything the host does not know (an int, a framework object) is kept as an
// Any and waits for the next frame; a null pointer is the next frame too. A routine not yet
// started runs nested (its first step at once, the yielder going on when it ends); one that has
// started elsewhere or ended is polled until it has ended.
class WaitItem {
public:
    using Value = std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                               WaitForFixedUpdate, WaitUntil, WaitWhile, Routine, RoutineHandle,
                               std::shared_ptr<CustomWait>, std::shared_ptr<AsyncOperation>, Any>;

    WaitItem() = default;

    template <typename T, typename D = std::decay_t<T>>
    requires(!std::is_same_v<D, WaitItem>) WaitItem(T&& item) {  // NOLINT: implicit, so that `co_yield x` takes any x
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
        } else if constexpr (std::is_same_v<D, WaitForSeconds> || std::is_same_v<D, WaitForSecondsRealtime> ||
                             std::is_same_v<D, WaitForEndOfFrame> || std::is_same_v<D, WaitForFixedUpdate> ||
                             std::is_same_v<D, WaitUntil> || std::is_same_v<D, WaitWhile> ||
                             std::is_same_v<D, Routine> || std::is_same_v<D, RoutineHandle>) {
            value_ = std::forward<T>(item);
        } else if constexpr (std::is_convertible_v<D, std::shared_ptr<const WaitForSeconds>>) {
            if (item) value_ = WaitForSeconds(*item);
        } else if constexpr (std::is_convertible_v<D, std::shared_ptr<const WaitForSecondsRealtime>>) {
            if (item) value_ = WaitForSecondsRealtime(*item);
        } else if constexpr (std::is_convertible_v<D, std::shared_ptr<CustomWait>>) {
            if (item) value_ = std::shared_ptr<CustomWait>(std::forward<T>(item));
        } else if constexpr (std::is_convertible_v<D, std::shared_ptr<AsyncOperation>>) {
            if (item) value_ = std::shared_ptr<AsyncOperation>(std::forward<T>(item));
        } else if constexpr (Detail::IsSharedFuture<D>::value) {
            using R = typename Detail::IsSharedFuture<D>::Result;
            value_ = std::shared_ptr<CustomWait>(std::make_shared<Detail::FutureWait<R>>(item));
        } else if constexpr (Detail::IsFuture<D>::value) {
            static_assert(std::is_rvalue_reference_v<T&&>, "yield a std::future by moving it (or share it)");
            using R = typename Detail::IsFuture<D>::Result;
            value_ = std::shared_ptr<CustomWait>(std::make_shared<Detail::FutureWait<R>>(item.share()));
        } else {
            value_ = Any(std::forward<T>(item));
        }
    }

    const Value& value() const { return value_; }
    // The item as one of the kinds above, or nullptr.
    template <typename T>
    const T* As() const {
        return std::get_if<T>(&value_);
    }
    // True for the items that only wait for the next frame (null and anything unknown).
    bool IsNextFrame() const {
        return std::holds_alternative<std::monostate>(value_) || std::holds_alternative<Any>(value_);
    }

private:
    Value value_;
};

// The frame comes from the block pool; the copies of the routine count their shares in it.
struct Routine::promise_type : Detail::PooledFrame {
    // Declared so that the promise is no aggregate: a member coroutine's arguments must not be
    // taken as initialisers of these fields.
    promise_type() noexcept {}

    WaitItem current;
    std::exception_ptr error;
    std::atomic<long> shares{0};  // the Routine copies; the frame goes with the last
    bool started = false;
    bool running = false;
    bool claimed = false;  // a scheduler's chain drives it

    Routine get_return_object() { return Routine(this); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    template <typename T>
    std::suspend_always yield_value(T&& item) {
        current = WaitItem(std::forward<T>(item));
        return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // A routine waits by yielding; an awaited task would resume it behind the scheduler's back.
    template <typename U>
    void await_transform(U&&) = delete;
};

inline void Routine::Retain() const noexcept {
    if (promise_) promise_->shares.fetch_add(1, std::memory_order_relaxed);
}

inline void Routine::Release() noexcept {
    promise_type* p = std::exchange(promise_, nullptr);
    if (p && p->shares.fetch_sub(1, std::memory_order_acq_rel) == 1)
        std::coroutine_handle<promise_type>::from_promise(*p).destroy();
}

}  // namespace Host
