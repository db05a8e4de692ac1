// Host::Task<T>: an awaited task on the player loop, written as a C++20 coroutine that
// `co_await`s other tasks and loop waits (TaskWaits.h). It starts at once and runs until its first
// real wait, so a task that waits for nothing has completed when the call returns. A cancellation
// ends it with Host::OperationCanceled, told apart from a failure. Main thread.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "host/base/OperationCanceled.h"
#include "host/routine/BlockPool.h"
#include "host/routine/TaskState.h"

namespace Host {

template <typename T = void>
class Task;

namespace Detail {

template <typename T, typename Promise>
struct TaskFinalAwaiter {
    bool await_ready() noexcept { return false; }
    // The frame goes first, so that what its locals held is released before anyone resumes.
    void await_suspend(std::coroutine_handle<Promise> h) noexcept {
        Promise& p = h.promise();
        auto state = std::move(p.state);
        std::exception_ptr error = p.error;
        if constexpr (std::is_void_v<T>) {
            h.destroy();
            if (error)
                state->SetError(error);
            else
                state->SetValue();
        } else {
            std::optional<T> value = std::move(p.value);
            h.destroy();
            if (error)
                state->SetError(error);
            else
                state->SetValue(std::move(*value));
        }
    }
    void await_resume() noexcept {}
};

// The frame and the outcome come from the block pool.
template <typename T>
struct TaskPromiseBase : PooledFrame {
    // Declared so that the promise is no aggregate (a member coroutine's arguments are no
    // initialisers of these fields).
    TaskPromiseBase() {}

    std::shared_ptr<TaskState<T>> state = std::allocate_shared<TaskState<T>>(PoolAllocator<TaskState<T>>());
    std::exception_ptr error;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase<T> {
    TaskPromise() {}

    std::optional<T> value;
    Task<T> get_return_object();
    void return_value(T v) { value.emplace(std::move(v)); }
    TaskFinalAwaiter<T, TaskPromise> final_suspend() noexcept { return {}; }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    TaskPromise() {}

    Task<void> get_return_object();
    void return_void() {}
    TaskFinalAwaiter<void, TaskPromise> final_suspend() noexcept { return {}; }
};

template <typename T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const { return !state || state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> h) {
        return state->AddContinuation([h] { h.resume(); });
    }
    T await_resume() {
        if (!state) throw std::logic_error("awaiting an empty task");
        return state->Get();
    }
};

}  // namespace Detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;

    // No task: awaiting it throws std::logic_error.
    Task() = default;
    // Internal: a task over an outcome that a completion source or a combinator completes.
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    explicit operator bool() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Is(Detail::TaskStatus::Succeeded); }
    bool IsFaulted() const { return Is(Detail::TaskStatus::Faulted); }
    bool IsCanceled() const { return Is(Detail::TaskStatus::Canceled); }

    // The result of a completed task; rethrows its failure (OperationCanceled when cancelled).
    // Throws std::logic_error while it still runs.
    T Result() const {
        if (!state_) throw std::logic_error("an empty task has no result");
        return state_->Get();
    }
    // The failure of a faulted or cancelled task, null otherwise; reading it observes it.
    std::exception_ptr Exception() const { return state_ ? state_->Error() : nullptr; }

    Detail::TaskAwaiter<T> operator co_await() const noexcept { return {state_}; }

    // Lets the task run on unobserved: a failure it ends with is logged, a cancellation is not.
    void Forget() { state_.reset(); }

    // Runs `fn` on the main thread once the task has completed; at once when it already has.
    void OnCompleted(std::function<void()> fn) const {
        if (!state_) return;
        if (!state_->AddContinuation(fn)) fn();
    }

private:
    bool Is(Detail::TaskStatus s) const { return state_ && state_->Status() == s; }
    std::shared_ptr<Detail::TaskState<T>> state_;
};

namespace Detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(this->state);
}
}  // namespace Detail

}  // namespace Host
