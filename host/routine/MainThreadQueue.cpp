#include "host/routine/MainThreadQueue.h"

#include <exception>
#include <mutex>

#include "host/base/ReportException.h"

namespace Host {

namespace {
// Posters on other threads reach the queue through this pointer, so it is guarded with the queue.
std::mutex g_mutex;
MainThreadQueue* g_current = nullptr;
// At the very start of the frame, before input: work handed back is visible to the whole frame.
constexpr int kDrainOrder = HookOrder::Input - 100;
constexpr int kShutdownRounds = 100;

// Takes what is in `queue` into the empty `batch` and runs it; `batch` is left empty.
void RunPosted(std::deque<std::function<void()>>& queue, std::deque<std::function<void()>>& batch) {
    {
        std::lock_guard lock(g_mutex);
        batch.swap(queue);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (...) {
            Detail::ReportException(std::current_exception(), "(in a main-thread queue callback)");
        }
    }
    batch.clear();
}

void RunLane(const std::function<void()>& drain) {
    try {
        drain();
    } catch (...) {
        Detail::ReportException(std::current_exception(), "(in a main-thread queue's lane)");
    }
}
}  // namespace

MainThreadQueue::MainThreadQueue(PlayerLoop& loop) : loop_(loop) {
    hook_ = loop_.AddHook(LoopPhase::FrameStart, kDrainOrder, [this] { Drain(); });
    std::lock_guard lock(g_mutex);
    g_current = this;
}

MainThreadQueue::~MainThreadQueue() {
    Shutdown();
    loop_.RemoveHook(hook_);
}

bool MainThreadQueue::Post(std::function<void()> fn) {
    if (!fn) return false;
    std::lock_guard lock(g_mutex);
    if (!g_current) return false;
    g_current->queue_.push_back(std::move(fn));
    return true;
}

MainThreadQueue::LaneId MainThreadQueue::AddLane(std::function<void()> drain) {
    if (!drain) return 0;
    std::lock_guard lock(g_mutex);
    if (!g_current || g_current->shutDown_) return 0;
    return g_current->lanes_.Add(std::move(drain));
}

void MainThreadQueue::RemoveLane(LaneId lane) {
    std::lock_guard lock(g_mutex);
    if (g_current && lane != 0) g_current->lanes_.Remove(lane);
}

void MainThreadQueue::Drain() {
    if (draining_) {
        // From inside a callback: what was posted since runs on a batch of its own.
        std::deque<std::function<void()>> batch;
        RunPosted(queue_, batch);
        return;
    }
    draining_ = true;
    RunPosted(queue_, running_);
    lanes_.Run([](int) { return true; }, RunLane);
    draining_ = false;
}

void MainThreadQueue::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (int round = 0; round < kShutdownRounds; ++round) {
        {
            std::lock_guard lock(g_mutex);
            if (queue_.empty()) break;
        }
        Drain();
    }
    std::lock_guard lock(g_mutex);
    if (g_current == this) g_current = nullptr;
    queue_.clear();
    lanes_.Clear();
}

}  // namespace Host
