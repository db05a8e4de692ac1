// Qor::FirebaseGlobal: runs the app-platform SDK's dependency check once for every adapter that
// waits for it and hands each the result, in the order they asked. CheckDependenciesAsync: the main
// thread; the callbacks run on the SDK's worker thread that completes the check.
#pragma once

#include <functional>

#include "platform/sdk/Firebase.h"

namespace Qor {

class FirebaseGlobal {
public:
    using Callback = std::function<void(Platform::Firebase::DependencyStatus)>;

    // A check is running.
    static bool IsCheckDependenciesing();
    // Queues `callback` and starts a check unless one runs already.
    static void CheckDependenciesAsync(Callback callback);
    // Hands `result` to every waiting callback and forgets them.
    static void CheckDependenciesAsyncEnd(Platform::Firebase::DependencyStatus result);
};

}  // namespace Qor
