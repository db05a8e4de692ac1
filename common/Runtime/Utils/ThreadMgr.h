// Qor::ThreadMgr: starts the running host's worker threads (asked to stop and joined when it quits),
// keeps them by id, and offers the queue through which any thread hands callbacks to the main
// thread, drained at every frame's start as a lane of the host's queue (whatever the time scale).
// RunInMainThread, IsMainThread: any thread; the rest: the main thread.
#pragma once

#include <functional>
#include <stop_token>

namespace Qor {

class FrameworkHooks;

class ThreadMgr {
public:
    // A worker's body; it should return soon after its stop token is signalled.
    using ThreadFunc = std::function<void(std::stop_token)>;

    // With no host running (or while it shuts down) the calls below do nothing, the queries answer
    // 0 or false, and what is handed to the main thread is dropped.

    // Records the calling thread as the main thread and makes a new, empty registry and queue.
    static void Init();
    // Empties and drops the queue and the registry; threads still running go on (Shutdown joins them).
    static void DeInit();
    // DeInit, then asks every thread it started to stop and waits for them (the host's end does
    // this by itself).
    static void Shutdown();

    // Whether the caller runs on the running host's main thread. Any thread.
    static bool IsMainThread();

    // Starts a thread named "ThreadMgr_<id>" and returns its id (> 0), or 0 when it cannot start.
    static int OpenThread(ThreadFunc threadFun, bool isBackground = true);
    // Asks the thread to stop and forgets it; unknown ids are ignored.
    static void CloseThread(int threadId);
    static void CloseThreadAll();
    // Whether the registry holds a thread of this id.
    static bool HasThread(int threadId);

    // Queues `fun` for the next drain on the main thread. Any thread; throws std::logic_error
    // while the running host's thread manager is not initialised.
    static void RunInMainThread(std::function<void()> fun);
    // Main thread: forgets finished threads, then runs every queued callback (and those they queue).
    // A callback's error leaves the step; the callbacks behind it wait for the next one.
    static void FixedUpdate();

private:
    friend class FrameworkHooks;
    // Makes the running host's (empty, not initialised) state now: FrameworkHooks orders the
    // framework's teardown by the order its states were made.
    static void MakeState();
};

}  // namespace Qor
