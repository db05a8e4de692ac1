// What the HTTP statistics keep for one running host (internal to NetStats): the queue and writer,
// the pool, the once-per-run upload flag and the stop signal of the upload pass.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "host/base/Lifetime.h"
#include "host/base/ThreadPool.h"
#include "services/Runtime/Utils/NetStats/CacheHelper.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn::Utils::NetStats {

struct StatsRun {
    std::shared_ptr<CacheHelper> cache;
    Host::ThreadPool* pool = nullptr;
    std::atomic<bool> _hasDoUploadAction{false};

    // The upload pass ends soon after the host quits.
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    void OnHostQuit() {
        lifetime.End();
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
    }

    // Watched by the hub it listens to: its listeners go when the host quits (pool threads may
    // hold the run a little longer).
    Host::Lifetime lifetime;
    Host::WeakGuard Lifeline() const { return lifetime.Guard(); }
};

// Main thread: the running host's run with its queue made; null without a host.
std::shared_ptr<StatsRun> TheStatsRun();

}  // namespace Vyn::Utils::NetStats
