// Host::BackgroundLoad: the work of a load run on the host's thread pool and its result published
// on the main thread: at the first frame after the load started (that frame waits for the worker
// when it is still busy, so a stepped host sees every load done at a fixed frame), or earlier when
// the main thread waits for it (a load asked for its result before it is done). Start and Wait
// belong to the main thread; the work runs on a worker and must touch no main-thread state.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Host {

class BackgroundLoad : public std::enable_shared_from_this<BackgroundLoad> {
public:
    // Runs `work` on the running host's pool (on this thread when the pool takes no more work),
    // then `publish` once on the main thread. Needs a running host.
    static std::shared_ptr<BackgroundLoad> Start(std::function<void()> work, std::function<void()> publish);

    // Blocks until the work has finished, then publishes unless that happened already.
    void Wait();
    bool Published() const { return published_; }

private:
    void Publish();

    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;  // guarded by mutex_
    bool published_ = false;
    std::function<void()> work_;
    std::function<void()> publish_;
};

}  // namespace Host
