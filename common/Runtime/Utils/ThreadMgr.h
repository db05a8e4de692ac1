// Qor::ThreadMgr: starts the framework's worker threads, keeps them by id, and offers the queue
// through which any thread hands callbacks to the main thread, drained at every physics step.
// RunInMainThread: any thread. Everything else: the main thread.
#pragma once

#include <functional>
#include <stop_token>

namespace Qor {

class ThreadMgr {
public:
    // A worker's body; it should return soon after its stop token is signalled.
    using ThreadFunc = std::function<void(std::stop_token)>;

    // Records the calling thread as the main thread and makes a new, empty registry and queue.
    static void Init();
    // Empties and drops the queue and the registry; threads still running go on (Shutdown joins them).
    static void DeInit();
    // DeInit, then asks every thread it started to stop and waits for them; the host does this
    // when an engine ends.
    static void Shutdown();

    static bool IsMainThread();

    // Starts a thread named "ThreadMgr_<id>" and returns its id (> 0), or 0 when it cannot start.
    static int OpenThread(ThreadFunc threadFun, bool isBackground = true);
    // Asks the thread to stop and forgets it; unknown ids are ignored.
    static void CloseThread(int threadId);
    static void CloseThreadAll();
    // Whether the registry holds a thread of this id.
    static bool HasThread(int threadId);

    // Queues `fun` for the next drain on the main thread. Any thread; throws std::logic_error
    // before Init.
    static void RunInMainThread(std::function<void()> fun);
    // Main thread: forgets finished threads, then runs every queued callback (and those they queue).
    // A callback's error leaves the step; the callbacks behind it wait for the next one.
    static void FixedUpdate();
};

}  // namespace Qor
