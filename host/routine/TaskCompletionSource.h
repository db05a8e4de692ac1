// Host::TaskCompletionSource<T>: a task that code outside any coroutine completes, from any thread;
// what awaits it resumes on the main thread. When every copy of an uncompleted source is gone, its
// task ends as cancelled, so that what awaited it unwinds and releases what it holds.
#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "host/base/OperationCanceled.h"
#include "host/routine/Task.h"

namespace Host {

template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : core_(std::make_shared<Core>()) {}

    Host::Task<T> Task() const { return Host::Task<T>(core_->state); }

    // Each answers false when the task had already completed. Any thread.
    bool TrySetResult() requires std::is_void_v<T> { return core_->state->SetValue(); }
    template <typename V>
    requires(!std::is_void_v<T> && std::is_convertible_v<V&&, T>) bool TrySetResult(V&& value) {
        return core_->state->SetValue(T(std::forward<V>(value)));
    }
    bool TrySetException(std::exception_ptr error) { return core_->state->SetError(std::move(error)); }
    bool TrySetCanceled() { return core_->state->SetError(std::make_exception_ptr(OperationCanceled())); }

private:
    struct Core {
        std::shared_ptr<Detail::TaskState<T>> state = std::make_shared<Detail::TaskState<T>>();
        ~Core() { state->SetError(std::make_exception_ptr(OperationCanceled())); }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace Host
