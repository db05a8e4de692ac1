// Host::WhenAny: a task that completes when the first of `tasks` does (the lowest index among
// those already complete), with its index, and its result for valued tasks; it fails as that task
// failed. The others run on. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/routine/Task.h"

namespace Host {

namespace Detail {
inline std::shared_ptr<TaskState<std::size_t>> Completed(std::size_t i) {
    auto s = std::make_shared<TaskState<std::size_t>>();
    s->SetValue(i);
    return s;
}

template <typename T>
Task<std::size_t> FirstCompleted(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].IsCompleted()) return Task<std::size_t>(Completed(i));
    auto winner = std::make_shared<TaskState<std::size_t>>();
    for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].OnCompleted([winner, i] { winner->SetValue(i); });
    return Task<std::size_t>(winner);
}
}  // namespace Detail

template <typename T>
Task<std::pair<std::size_t, T>> WhenAny(std::vector<Task<T>> tasks) {
    const std::size_t i = co_await Detail::FirstCompleted(tasks);
    co_return std::pair<std::size_t, T>(i, tasks[i].Result());
}

inline Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
    const std::size_t i = co_await Detail::FirstCompleted(tasks);
    tasks[i].Result();
    co_return i;
}

}  // namespace Host
