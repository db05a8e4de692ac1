/*
 * Runs a load's work on the pool, or inline without one, and publishes on the main thread from
 * Wait, which the queued frame callback also calls. The mutex and condition carry only the
 * finished mark between the threads.
 */
#include "host/assets/BackgroundLoad.h"

#include <exception>

#include "host/assets/FrameQueue.h"
#include "host/base/Log.h"
#include "host/base/ThreadPool.h"
#include "host/base/Threads.h"
#include "host/loop/EngineContext.h"

namespace Host {

std::shared_ptr<BackgroundLoad> BackgroundLoad::Start(std::function<void()> work, std::function<void()> publish) {
    HOST_MAIN_THREAD_ONLY("BackgroundLoad::Start");
    auto load = std::make_shared<BackgroundLoad>();
    load->work_ = std::move(work);
    load->publish_ = std::move(publish);
    FrameQueue::Post([load] {
        load->Wait();
        return true;
    });
    auto run = [load] {
        try {
            // A std::exception is logged and the load still marked done, so Wait does not block
            // forever; publish runs in that case too.
            load->work_();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        std::lock_guard lock(load->mutex_);
        load->done_ = true;
        load->finished_.notify_all();
    };
    EngineContext* engine = EngineContext::Current();
    ThreadPool* pool = engine ? engine->pool() : nullptr;
    if (!pool || !pool->Post(run)) run();
    return load;
}

void BackgroundLoad::Wait() {
    HOST_MAIN_THREAD_ONLY("BackgroundLoad::Wait");
    if (published_) return;
    // Publishing may drop the last holder of this load.
    const auto self = shared_from_this();
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return done_; });
    }
    Publish();
}

void BackgroundLoad::Publish() {
    if (published_) return;
    // Set before the callback runs, so a Wait made from inside it returns at once instead of
    // publishing twice.
    published_ = true;
    auto publish = std::move(publish_);
    work_ = nullptr;
    if (publish) publish();
}

}  // namespace Host
