/*
 * Runs the part of a task's outcome that does not depend on the value type. Completion, in the
 * header, takes the continuation list under the mutex and calls Dispatch after unlocking, which
 * runs the list on the main thread or posts it there. Error and RethrowIfFailed mark a failure as
 * observed, and the destructor reports a fault that was not.
 */
#include "host/routine/TaskState.h"

#include <stdexcept>

#include "host/base/Log.h"
#include "host/base/OperationCanceled.h"
#include "host/base/Threads.h"
#include "host/routine/MainThreadQueue.h"
#include "host/base/ReportException.h"

namespace Host::Detail {

namespace {
void RunAll(const TaskStateBase::Continuations& continuations) {
    for (const auto& fn : continuations) {
        // Caught per continuation, so that one that throws does not keep those behind it from
        // running.
        try {
            fn();
        } catch (...) {
            ReportException(std::current_exception(), "(in a task continuation)");
        }
    }
}
}  // namespace

TaskStateBase::~TaskStateBase() {
    if (Status() == TaskStatus::Faulted && !observed_.load()) ReportException(error_, "(in a task nobody awaited)");
}

bool TaskStateBase::AddContinuation(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    // Checked under the mutex Complete holds while it sets the status and takes the list, so `fn`
    // is either dispatched or refused, never lost between.
    if (IsCompleted()) return false;
    continuations_.push_back(std::move(fn));
    return true;
}

std::exception_ptr TaskStateBase::Error() {
    observed_.store(true);
    std::lock_guard lock(mutex_);
    return error_;
}

void TaskStateBase::RethrowIfFailed() {
    // The acquire load pairs with Complete's release store, so `error_` is read below without the
    // mutex.
    if (!IsCompleted()) throw std::logic_error("the task has not completed");
    observed_.store(true);
    if (error_) std::rethrow_exception(error_);
}

bool TaskStateBase::IsCancellation(const std::exception_ptr& error) {
    return IsOperationCanceled(error);
}

void TaskStateBase::Dispatch(Continuations continuations) {
    if (continuations.empty()) return;
    if (Threads::IsMainThread()) {
        RunAll(continuations);
        return;
    }
    if (!MainThreadQueue::Post([c = std::move(continuations)] { RunAll(c); }))
        Log::Error("A task completed on another thread while no host runs: what awaited it cannot resume");
}

}  // namespace Host::Detail
