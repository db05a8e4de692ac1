// Host::Detail::TaskState<T>: the outcome of one awaited task (pending, a value, a failure or a
// cancellation) and what waits for it. Completion may come from any thread; what waits runs on
// the main thread (at once when completed there, else through the main-thread queue).
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/routine/BlockPool.h"

namespace Host::Detail {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };
HOST_ENUM_NAMES(TaskStatus, Pending, Succeeded, Faulted, Canceled);

class TaskStateBase {
public:
    // What waits for the task; its room comes from the block pool.
    using Continuations = std::vector<std::function<void()>, PoolAllocator<std::function<void()>>>;

    TaskStateBase() = default;
    // A failure nobody awaited or read is logged here.
    virtual ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }

    // Keeps `fn` to run on the main thread when the task completes. False, and `fn` not kept,
    // when it already has.
    bool AddContinuation(std::function<void()> fn);
    // The failure (null on success); reading it counts as observing it.
    std::exception_ptr Error();
    // Ends the task with `error` (a cancellation when it holds OperationCanceled); false when it
    // had already ended.
    bool SetError(std::exception_ptr error) {
        return Complete(std::move(error), [] {});
    }

    static bool IsCancellation(const std::exception_ptr& error);

protected:
    template <typename Store>
    bool Complete(std::exception_ptr error, Store&& store) {
        Continuations continuations;
        {
            std::lock_guard lock(mutex_);
            if (IsCompleted()) return false;
            TaskStatus status = TaskStatus::Succeeded;
            if (error) {
                status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
                error_ = std::move(error);
            } else {
                store();
            }
            status_.store(status, std::memory_order_release);
            continuations.swap(continuations_);
        }
        Dispatch(std::move(continuations));
        return true;
    }
    // Rethrows the failure of a completed task.
    void RethrowIfFailed();

private:
    static void Dispatch(Continuations continuations);

    std::mutex mutex_;
    std::atomic<TaskStatus> status_{TaskStatus::Pending};
    std::exception_ptr error_;
    Continuations continuations_;
    std::atomic<bool> observed_{false};
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    bool SetValue(T value) {
        return Complete(nullptr, [&] { value_.emplace(std::move(value)); });
    }
    // The value of a completed task (moved out when it cannot be copied); rethrows its failure.
    T Get() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>)
            return *value_;
        else
            return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    bool SetValue() {
        return Complete(nullptr, [] {});
    }
    void Get() { RethrowIfFailed(); }
};

}  // namespace Host::Detail
