// Host::MainThreadQueue: hands work from any thread to the main thread of the running host; what is
// posted runs at the start of the next frame, in the order posted. The libraries' own main-thread
// queues are lanes of it, drained at the same point. One per engine; Post is safe from any thread,
// lanes and draining belong to the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "host/base/CallbackList.h"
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

    // A library's queue handed to this one: it keeps its own list, order and lock, and `drain` runs
    // it here after what was posted, lanes in the order they were added. A frame starts whatever
    // the time scale, so what is handed back through a lane never waits while the game is paused.
    // What `drain` throws is logged. Main thread; 0 (and `drain` dropped) when no host runs.
    using LaneId = ListenerId;
    static LaneId AddLane(std::function<void()> drain);
    // Unknown ids, and calls while no host runs, are ignored. Main thread.
    static void RemoveLane(LaneId lane);

    // Runs what is queued now, then the lanes; what those callbacks post waits for the next drain.
    // An exception is logged and the callbacks behind it still run. Main thread.
    void Drain();
    // Runs what is left (also what that posts), then refuses further posts.
    void Shutdown();

private:
    PlayerLoop& loop_;
    PlayerLoop::HookId hook_ = 0;
    std::deque<std::function<void()>> queue_;  // guarded by the process-wide queue lock
    // The batch a drain runs, kept so that its storage is reused; a drain from inside one uses its own.
    std::deque<std::function<void()>> running_;
    CallbackList<std::function<void()>, int> lanes_;
    bool draining_ = false;
    bool shutDown_ = false;
};

}  // namespace Host
