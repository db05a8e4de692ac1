// Host::ThreadPool: a fixed set of worker threads for file, upload and parsing work. Post from any
// thread; Shutdown (or the destructor) runs what is queued and joins every worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "host/base/CancellationToken.h"
#include "host/base/OperationCanceled.h"
#include "host/base/Threads.h"

namespace Host {

class ThreadPool {
public:
    explicit ThreadPool(int workers = 0);  // 0: the hardware's concurrency, at least 2
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Queues `fn`. Returns false after Shutdown. An exception escaping `fn` is logged.
    bool Post(std::function<void()> fn);

    // Queues `fn` and returns its result as a future (exceptions travel in the future). When
    // `token` is cancelled before the task starts, the future holds an OperationCanceled error.
    template <typename F>
    auto Submit(F fn, CancellationToken token = {}) -> std::future<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<R()>>([fn = std::move(fn), token]() mutable -> R {
            if (token.IsCancellationRequested()) throw OperationCanceled();
            return fn();
        });
        auto future = task->get_future();
        if (!Post([task] { (*task)(); })) {
            std::promise<R> p;
            p.set_exception(std::make_exception_ptr(std::runtime_error("thread pool is shut down")));
            return p.get_future();
        }
        return future;
    }

    // Runs the queued work, then joins the workers. Later Posts are refused.
    void Shutdown();
    int WorkerCount() const { return static_cast<int>(workers_.size()); }

    using OperationCanceled = Host::OperationCanceled;

private:
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Thread>> workers_;
};

}  // namespace Host
