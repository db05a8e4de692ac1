// What the services client's log keeps for one running host: its UTC clock and its file cache
// (internal to LogUtil and LogCache). Made on the main thread when a switch is first set there.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "host/base/DateTime.h"
#include "host/base/SharedSlot.h"
#include "host/base/ThreadPool.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn::Utils::Detail {

struct LogRun {
    using Clock = std::function<Host::DateTime()>;

    LogRun();
    // Both switches go off; a flush in progress ends before the pool is joined.
    void OnHostQuit();

    Host::SharedSlot<const Clock> clock;
    // Whether `clock` holds one, so that the system's clock costs no load of it.
    std::atomic<bool> hasClock{false};
    std::mutex cacheMutex;
    std::shared_ptr<LogCache> cache;  // guarded by cacheMutex
    // The cache once made; it lives as long as this run.
    std::atomic<LogCache*> cacheRaw{nullptr};
    Host::ThreadPool* pool = nullptr;
};

RunShared<LogRun>& TheLogRun();
// Main thread: the running host's run, made on first use (other threads: the one made already).
std::shared_ptr<LogRun> MakeRun();
// Any thread: the running host's run, or null. Each thread keeps the one it found until the
// host's run changes, so that a line costs no shared count; a run that has ended stays inert.
LogRun* CurrentRun();
// The run's cache, made on first use.
LogCache& CacheOf(LogRun& run);

}  // namespace Vyn::Utils::Detail
