// Platform::Android::AndroidThread: the Android side's own thread, on which it calls back into
// C++ proxies. Started on first use, stopped and joined by Stop (the host's quit, a test's
// StandInScope). Any thread may post.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

class AndroidThread {
public:
    // Runs `work` on the Android thread, in posting order. Exceptions it raises are logged.
    static void Post(std::function<void()> work);
    // Invokes `method` of `proxy` on the Android thread (a null proxy is skipped).
    static void CallProxy(ProxyRef proxy, std::string method, std::vector<Value> args);
    // Blocks until everything posted so far has run (tests, before they step the loop). Not from
    // the Android thread itself.
    static void WaitUntilIdle();
    // Stops the thread after the work in hand and joins it; work posted later starts it again.
    static void Stop();
    // The thread's Host::Threads id; 0 while it is not running.
    static int Id();
};

}  // namespace Platform::Android
