// Host::MainThreadQueue: hands work from any thread to the main thread of the running host; what is
// posted runs at the start of the next frame, in the order posted. One per engine; Post is safe
// from any thread, draining belongs to the main thread.
#pragma once

#include <deque>
#include <functional>

#include "host/loop/PlayerLoop.h"

namespace Host {

class MainThreadQueue {
public:
    explicit MainThreadQueue(PlayerLoop& loop);
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Queues `fn` for the running host's main thread. False (and `fn` dropped) when no host runs.
    static bool Post(std::function<void()> fn);

    // Runs what is queued now; what those callbacks post waits for the next drain. An exception
    // is logged and the callbacks behind it still run. Main thread.
    void Drain();
    // Runs what is left (also what that posts), then refuses further posts.
    void Shutdown();

private:
    PlayerLoop& loop_;
    PlayerLoop::HookId hook_ = 0;
    std::deque<std::function<void()>> queue_;  // guarded by the process-wide queue lock
    // The batch a drain runs, kept so that its storage is reused; a drain from inside one uses its own.
    std::deque<std::function<void()>> running_;
    bool draining_ = false;
    bool shutDown_ = false;
};

}  // namespace Host
