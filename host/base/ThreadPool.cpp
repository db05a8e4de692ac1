/*
 * Runs posted callables on a fixed set of threads that share one queue, guarded by mutex_ and
 * signalled through cv_. Post appends an entry and wakes one worker, which takes the oldest entry
 * and runs it. Shutdown sets stopping_, which refuses new work, wakes all the workers and joins
 * them.
 */
#include "host/base/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "host/base/CaughtException.h"
#include "host/base/Log.h"

namespace Host {

ThreadPool::ThreadPool(int workers) {
    // hardware_concurrency may return 0 when the count is unknown; the floor of 2 covers that too.
    if (workers <= 0) workers = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    for (int i = 0; i < workers; ++i) {
        auto t = std::make_unique<Thread>("Pool Worker " + std::to_string(i));
        t->Start([this](std::stop_token) { WorkerLoop(); });
        workers_.push_back(std::move(t));
    }
}

ThreadPool::~ThreadPool() { Shutdown(); }

bool ThreadPool::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(fn));
    }
    cv_.notify_one();
    return true;
}

void ThreadPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
    }
    cv_.notify_all();
    for (auto& w : workers_) w->Join();
    workers_.clear();
}

void ThreadPool::WorkerLoop() {
    for (;;) {
        std::function<void()> fn;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Testing the queue, not stopping_, makes workers finish what is queued before they
            // leave.
            if (queue_.empty()) return;
            fn = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            // Runs with the lock released, so a task can itself call Post.
            fn();
        } catch (...) {
            const CaughtException caught = CaughtException::Current();
            if (caught.isStandard)
                Log::Exception(caught.typeName, caught.message);
            else
                Log::Error("ThreadPool: a task threw a non-standard exception");
        }
    }
}

}  // namespace Host
