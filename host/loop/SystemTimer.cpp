#include "host/loop/SystemTimer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "host/base/ThreadPool.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"

namespace Host {

struct SystemTimer::State {
    std::chrono::milliseconds interval;
    Elapsed elapsed;
    std::shared_ptr<const std::atomic<bool>> byHand;

    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool stopping = false;
    // Bumped by every Start, so that a wait begun before a Stop and Start counts from the new start.
    unsigned generation = 0;
    // The host's pool; null without a host, and from the host's quit on (guarded by `mutex`,
    // which a post holds, so the pool is never reached once the host has let its timers go).
    ThreadPool* pool = nullptr;
    bool hostGone = false;
    std::unique_ptr<Thread> thread;

    void Run(std::stop_token stop);
};

namespace {
// The running host's timers, for ticking by hand.
struct HostTimers {
    explicit HostTimers(EngineContext& /*engine*/) {}
    // The host quits: its timers fire no more.
    ~HostTimers() {
        for (const auto& weak : timers)
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                state->pool = nullptr;
                state->hostGone = true;
            }
    }
    std::shared_ptr<std::atomic<bool>> byHand = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::weak_ptr<SystemTimer::State>> timers;
};
EngineLocal<HostTimers> g_timers;
}  // namespace

void SystemTimer::State::Run(std::stop_token stop) {
    std::unique_lock lock(mutex);
    while (!stopping && !stop.stop_requested()) {
        if (!started) {
            changed.wait(lock, [&] { return started || stopping; });
            continue;
        }
        const unsigned waitingFor = generation;
        const auto due = std::chrono::steady_clock::now() + interval;
        changed.wait_until(lock, due, [&] { return stopping || !started || generation != waitingFor; });
        if (stopping || !started || generation != waitingFor) continue;
        if (hostGone || (byHand && byHand->load())) continue;
        if (pool) {
            // Refused only while the pool shuts down, when the host and its tick are going anyway.
            pool->Post(elapsed);
        } else {
            lock.unlock();
            elapsed();
            lock.lock();
        }
    }
}

SystemTimer::SystemTimer(std::chrono::milliseconds interval, Elapsed elapsed) : state_(std::make_shared<State>()) {
    state_->interval = std::max(interval, std::chrono::milliseconds(1));
    state_->elapsed = std::move(elapsed);
    if (EngineContext* engine = EngineContext::Current()) state_->pool = engine->pool();
    if (HostTimers* timers = g_timers.Get()) {
        std::erase_if(timers->timers, [](const auto& weak) { return weak.expired(); });
        timers->timers.push_back(state_);
        state_->byHand = timers->byHand;
    }
    state_->thread = std::make_unique<Thread>("SystemTimer");
    state_->thread->Start([state = state_.get()](std::stop_token stop) { state->Run(stop); });
}

SystemTimer::~SystemTimer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->started = false;
    }
    state_->changed.notify_all();
    state_->thread->RequestStop();
    state_->thread->Join();
}

void SystemTimer::Start() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->started) return;
        state_->started = true;
        ++state_->generation;
    }
    state_->changed.notify_all();
}

void SystemTimer::Stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->started = false;
    }
    state_->changed.notify_all();
}

bool SystemTimer::IsStarted() const {
    std::lock_guard lock(state_->mutex);
    return state_->started;
}

void SystemTimer::SetTickedByHand(bool byHand) {
    if (HostTimers* timers = g_timers.Get()) timers->byHand->store(byHand);
}

int SystemTimer::TickByHand() {
    HostTimers* timers = g_timers.Get();
    if (!timers) return 0;
    std::vector<std::shared_ptr<State>> live;
    for (const auto& weak : timers->timers)
        if (auto state = weak.lock()) live.push_back(std::move(state));
    int ran = 0;
    for (const auto& state : live) {
        bool started = false;
        {
            std::lock_guard lock(state->mutex);
            started = state->started && !state->stopping && !state->hostGone;
        }
        if (!started) continue;
        state->elapsed();
        ++ran;
    }
    return ran;
}

}  // namespace Host
