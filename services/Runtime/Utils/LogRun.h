// What the services client's log keeps for one running host: its UTC clock and its file cache
// (internal to LogUtil and LogCache). Made on the main thread when a switch is first set there.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "host/base/DateTime.h"
#include "host/base/ThreadPool.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn::Utils::Detail {

struct LogRun {
    using Clock = std::function<Host::DateTime()>;

    LogRun();
    // Both switches go off; a flush in progress ends before the pool is joined.
    void OnHostQuit();

    std::atomic<std::shared_ptr<const Clock>> clock;
    std::mutex cacheMutex;
    std::shared_ptr<LogCache> cache;  // guarded by cacheMutex
    Host::ThreadPool* pool = nullptr;
};

RunShared<LogRun>& TheLogRun();

}  // namespace Vyn::Utils::Detail
