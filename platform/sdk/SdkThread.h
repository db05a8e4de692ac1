// Platform::Sdk::SdkThread: the worker thread on which the outside SDKs' stand-ins complete their
// asynchronous calls (a dependency check, an id request), as the real SDKs do on threads of their
// own. Started on first use, stopped and joined by Stop (the host's quit, a test's SdkScope). Any
// thread may post.
#pragma once

#include <functional>

namespace Platform::Sdk {

class SdkThread {
public:
    // Runs `work` on the worker, in posting order. Exceptions it raises are logged.
    static void Post(std::function<void()> work);
    // Blocks until everything posted so far has run. Not from the worker itself.
    static void WaitUntilIdle();
    // Runs the work in hand, then joins the worker; work posted later starts it again.
    static void Stop();
    // The worker's Host::Threads id; 0 while it is not running.
    static int Id();
};

}  // namespace Platform::Sdk
