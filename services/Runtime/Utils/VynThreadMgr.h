// Vyn::VynThreadMgr: the services client's door back to the main thread. Any thread hands it an
// action; the hub's pump, a lane of the host's main-thread queue, runs the waiting actions on the
// main thread every 0.1 s of real time (a paused game too), in the order they were handed in. It
// also keeps the worker threads opened through it, which stop cooperatively and are joined when
// the host quits. RunInMainThread, IsMainThread: any thread; the rest: the main thread.
#pragma once

#include <functional>
#include <stop_token>

namespace Vyn {

class VynThreadMgr {
public:
    using Action = std::function<void()>;
    // A worker's body; it should return soon after its stop token is signalled.
    using ThreadFun = std::function<void(std::stop_token)>;

    // Makes the running host's state; the main thread is the host's. Later calls do nothing.
    static void Init();
    // Whether the caller runs on the services client's main thread.
    static bool IsMainThread();

    // A null action is ignored. With `checkMainThread` on the main thread the action runs now, inside
    // this call (what it throws reaches the caller); otherwise it waits for the next pump. Actions
    // handed in before the main thread made the state (or without a host) are dropped.
    static void RunInMainThread(Action action, bool checkMainThread = false);

    // The pump: forgets workers that have ended, then runs every action waiting now. An exception
    // leaves at once: the actions behind it run first at the next pump. Then, with collection on,
    // the log file cache flushes when a flush is due.
    static void FixedUpdate();

    // Starts a worker and returns its id; 0, with a warning, when it cannot start.
    static int OpenThread(ThreadFun threadFun, bool isBackground = true);
    // Asks a registered worker to stop and forgets it (it is joined once it has ended, or when
    // the host quits); unknown ids are ignored.
    static void CloseThread(int threadId);
    static void CloseThreadAll();
    static bool HasThread(int threadId);
};

}  // namespace Vyn
