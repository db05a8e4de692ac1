// Host::RunOnPool: runs a piece of work on the running host's pool (inline when no host runs) and
// gives a task that completes with its result or its error; what awaits it resumes on the main
// thread. The work must not touch main-thread state.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "host/base/ThreadPool.h"
#include "host/loop/EngineContext.h"
#include "host/routine/TaskCompletionSource.h"

namespace Host {

template <typename F>
auto RunOnPool(F work) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    TaskCompletionSource<R> done;
    auto run = [done, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                done.TrySetResult();
            } else {
                done.TrySetResult(work());
            }
        } catch (...) {
            done.TrySetException(std::current_exception());
        }
    };
    EngineContext* engine = EngineContext::Current();
    ThreadPool* pool = engine ? engine->pool() : nullptr;
    auto task = done.Task();
    if (!pool || !pool->Post(run)) run();
    return task;
}

}  // namespace Host
