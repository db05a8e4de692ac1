/*
 * Runs posted work one item at a time on a single background thread that the first post starts.
 * The static methods all go to one process-wide worker, whose queue, pending count and thread
 * handle share one mutex. A post queues the work and wakes the loop, which takes the front item,
 * runs it unlocked and then lowers the count that waiters watch. Stopping lets the loop drain the
 * queue before the join.
 */
#include "platform/android/AndroidThread.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/loop/Application.h"
#include "platform/android/JavaProxy.h"

namespace Platform::Android {

namespace {

class Worker {
public:
    ~Worker() { Stop(); }

    void Post(std::function<void()> work) {
        std::unique_lock lock(mutex_);
        // Starting under the lock keeps two first posts from making two threads. The new thread
        // blocks on the mutex until this post has queued its work.
        if (!thread_) Start(lock);
        queue_.push_back(std::move(work));
        ++pending_;
        wake_.notify_one();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return pending_ == 0; });
    }

    void Stop() {
        std::unique_ptr<Host::Thread> thread;
        {
            std::lock_guard lock(mutex_);
            // Taking the handle out under the lock lets only one caller join it. The join runs
            // unlocked because the loop needs the mutex to finish.
            thread = std::move(thread_);
        }
        if (!thread) return;
        thread->RequestStop();
        thread->Join();
    }

    int Id() {
        std::lock_guard lock(mutex_);
        return thread_ ? thread_->Id() : 0;
    }

private:
    void Start(std::unique_lock<std::mutex>&) {
        thread_ = std::make_unique<Host::Thread>("Android");
        thread_->Start([this](std::stop_token stop) { Run(stop); });
        // The host's quit ends the thread with the app.
        if (Host::Application::Current()) {
            Host::Application::Quitting().Add([this] { Stop(); });
        }
    }

    void Run(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, stop, [&] { return !queue_.empty(); });
            // The work in hand still runs after a stop request, so nothing posted is lost.
            if (queue_.empty()) return;
            auto work = std::move(queue_.front());
            queue_.pop_front();
            // Unlocked, so the work itself may post more without deadlocking.
            lock.unlock();
            try {
                work();
            } catch (...) {
                const auto caught = Host::CaughtException::Current();
                if (caught.isStandard)
                    Host::Log::Exception(caught.typeName, caught.message);
                else
                    Host::Log::Error("Android thread: unknown exception");
            }
            lock.lock();
            // Lowered after the run, not at the pop: with two items posted, a waiter sleeps until
            // the second has finished.
            if (--pending_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    int pending_ = 0;
    std::unique_ptr<Host::Thread> thread_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void AndroidThread::Post(std::function<void()> work) {
    TheWorker().Post(std::move(work));
}

void AndroidThread::CallProxy(ProxyRef proxy, std::string method, std::vector<Value> args) {
    if (!proxy) return;
    Post([proxy = std::move(proxy), method = std::move(method), args = std::move(args)] {
        proxy->Invoke(method, args);
    });
}

void AndroidThread::WaitUntilIdle() {
    TheWorker().WaitUntilIdle();
}

void AndroidThread::Stop() {
    TheWorker().Stop();
}

int AndroidThread::Id() {
    return TheWorker().Id();
}

}  // namespace Platform::Android
