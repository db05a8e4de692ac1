// Host::WhenAll: a task that completes when every one of `tasks` has, with their results in the
// order of `tasks` (not the order they completed in). When some fail, it fails once all have
// ended: with the first fault in that order, else with the first cancellation. Main thread.
#pragma once

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "host/routine/Task.h"

namespace Host {

namespace Detail {
// The failure a combinator reports: the first fault, else the first cancellation.
class FirstFailure {
public:
    void Note(std::exception_ptr e) {
        auto& slot = TaskStateBase::IsCancellation(e) ? cancel_ : fault_;
        if (!slot) slot = std::move(e);
    }
    void RethrowIfAny() const {
        if (fault_) std::rethrow_exception(fault_);
        if (cancel_) std::rethrow_exception(cancel_);
    }

private:
    std::exception_ptr fault_;
    std::exception_ptr cancel_;
};
}  // namespace Detail

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<std::optional<T>> results(tasks.size());
    Detail::FirstFailure failure;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        try {
            results[i].emplace(co_await tasks[i]);
        } catch (...) {
            failure.Note(std::current_exception());
        }
    }
    failure.RethrowIfAny();
    std::vector<T> out;
    out.reserve(results.size());
    for (auto& r : results) out.push_back(std::move(*r));
    co_return out;
}

inline Task<> WhenAll(std::vector<Task<>> tasks) {
    Detail::FirstFailure failure;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            failure.Note(std::current_exception());
        }
    }
    failure.RethrowIfAny();
}

}  // namespace Host
