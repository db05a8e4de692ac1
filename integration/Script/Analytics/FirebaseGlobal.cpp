/*
 * Joins requests for the Firebase dependency check, so that callers arriving while one runs share
 * its result. A request queues its callback under a lock, and only the one that finds no check
 * running starts the SDK's. When that ends, the running mark is cleared first, then the queue is
 * emptied and its callbacks are run without the lock.
 */
#include "integration/Script/Analytics/FirebaseGlobal.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/DExtensions.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {

// The waiting callbacks; shared with the worker thread, which completes the check.
struct Waiters {
    // Guards both the mark and the list.
    std::mutex mutex;
    bool running = false;
    std::vector<FirebaseGlobal::Callback> actions;
};

struct State {
    explicit State(Host::EngineContext&) {}
    // Shared so that the SDK's callback can still finish on these waiters after the State is gone.
    std::shared_ptr<Waiters> waiters = std::make_shared<Waiters>();
};
Host::EngineLocal<State> g_state;

void DebugLine(const std::string& msg, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, msg, member);
}

void End(Waiters& waiters, Platform::Firebase::DependencyStatus result) {
    std::vector<FirebaseGlobal::Callback> actions;
    {
        std::lock_guard lock(waiters.mutex);
        // Taking the whole list makes each callback run once; one queued by a callback goes into
        // the fresh list.
        actions = std::exchange(waiters.actions, {});
        DebugLine("CheckDependenciesAsyncEnd.......Actions Count: " + std::to_string(actions.size()),
                  "CheckDependenciesAsyncEnd");
    }
    // Outside the lock: a callback may ask for a new check.
    for (auto& action : actions)
        if (action) action(result);
}

}  // namespace

bool FirebaseGlobal::IsCheckDependenciesing() {
    State* state = g_state.Get();
    if (!state) return false;
    std::lock_guard lock(state->waiters->mutex);
    return state->waiters->running;
}

void FirebaseGlobal::CheckDependenciesAsync(Callback callback) {
    State* state = g_state.Get();
    if (!state) return;
    std::shared_ptr<Waiters> waiters = state->waiters;
    {
        std::lock_guard lock(waiters->mutex);
        waiters->actions.push_back(std::move(callback));
        DebugLine(std::string("CheckDependenciesAsync.......IsCheckDependenciesing = ") +
                      (waiters->running ? "True" : "False"),
                  "CheckDependenciesAsync");
        // A later caller only joins the queue: three requests during one check make one SDK call
        // and three callbacks.
        if (waiters->running) return;
        waiters->running = true;
    }
    Platform::Firebase::FirebaseApp::CheckAndFixDependenciesAsync(
        [waiters](Platform::Firebase::DependencyStatus result) {
            DebugLine("CheckDependenciesAsync.......end.....", "CheckDependenciesAsync");
            {
                std::lock_guard lock(waiters->mutex);
                // Cleared before the callbacks run, so one that asks again starts a new check
                // instead of joining one that is over.
                waiters->running = false;
            }
            End(*waiters, result);
        });
}

void FirebaseGlobal::CheckDependenciesAsyncEnd(Platform::Firebase::DependencyStatus result) {
    // Leaves the running mark alone, so a check under way still completes and serves whoever
    // queued after this.
    if (State* state = g_state.Get()) End(*state->waiters, result);
}

}  // namespace Qor
