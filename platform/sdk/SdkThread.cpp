/*
 * Keeps a pool of one thread, so work runs in the order it was posted. Post makes the pool under a
 * mutex when there is none, Stop takes it away, and the next Post makes another.
 */
#include "platform/sdk/SdkThread.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

#include "host/base/ThreadPool.h"
#include "host/base/Threads.h"
#include "host/loop/Application.h"

namespace Platform::Sdk {

namespace {

struct Worker {
    std::mutex mutex;
    std::unique_ptr<Host::ThreadPool> pool;
    std::atomic<int> id{0};
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void SdkThread::Post(std::function<void()> work) {
    Worker& w = TheWorker();
    std::lock_guard lock(w.mutex);
    if (!w.pool) {
        w.pool = std::make_unique<Host::ThreadPool>(1);
        // Queued ahead of the caller's work, so the id is set before that work runs.
        w.pool->Post([&w] { w.id = Host::Threads::CurrentId(); });
        // The host's quit ends the worker with the app.
        if (Host::Application::Current()) Host::Application::Quitting().Add([] { SdkThread::Stop(); });
    }
    w.pool->Post(std::move(work));
}

void SdkThread::WaitUntilIdle() {
    std::promise<void> done;
    auto future = done.get_future();
    // With one thread, this marker runs only after the work posted before it.
    Post([&done] { done.set_value(); });
    future.wait();
}

void SdkThread::Stop() {
    Worker& w = TheWorker();
    std::unique_ptr<Host::ThreadPool> pool;
    {
        std::lock_guard lock(w.mutex);
        // Moved out under the lock but shut down outside it, so work still running can call Post
        // without a deadlock.
        pool = std::move(w.pool);
    }
    if (!pool) return;
    pool->Shutdown();
    w.id = 0;
}

int SdkThread::Id() {
    return TheWorker().id.load();
}

}  // namespace Platform::Sdk
