/*
 * Builds every loop wait from one small coroutine, LoopWait, which fills in a wait condition and
 * suspends on LoopAwaiter. The awaiter passes its wait to the current scheduler and, once resumed,
 * turns what it finds there into a normal return, a rethrown error or OperationCanceled. The
 * public functions differ just in the phase, clock, seconds and predicate they pass.
 */
#include "host/routine/TaskWaits.h"

#include "host/routine/RoutineScheduler.h"

namespace Host {

namespace {

using Clock = Detail::WaitCondition::Clock;

// Lives in the awaiting task's frame while the scheduler holds it.
struct LoopAwaiter {
    Detail::TaskWait wait;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) {
        wait.continuation = h;
        RoutineScheduler* s = RoutineScheduler::Current();
        if (!s) {
            // With no scheduler nothing could resume the task, so it carries on at once (false
            // means not suspended) and await_resume throws OperationCanceled.
            wait.canceled = true;
            return false;
        }
        return s->Await(wait);
    }
    void await_resume() const {
        // An error goes before a cancellation when both are set.
        if (wait.error) std::rethrow_exception(wait.error);
        if (wait.canceled) throw OperationCanceled();
    }
};

// Parameters are taken by value because the coroutine's frame outlives the call.
Task<> LoopWait(LoopPhase phase, Clock clock, float seconds, std::function<bool()> until, CancellationToken token) {
    LoopAwaiter a;
    a.wait.condition.phase = phase;
    a.wait.condition.clock = clock;
    a.wait.condition.until = std::move(until);
    a.wait.seconds = seconds;
    a.wait.token = std::move(token);
    co_await a;
}

}  // namespace

Task<> NextFrame(CancellationToken token) {
    return LoopWait(LoopPhase::Update, Clock::None, 0.0f, nullptr, std::move(token));
}

Task<> EndOfFrame(CancellationToken token) {
    return LoopWait(LoopPhase::EndOfFrame, Clock::None, 0.0f, nullptr, std::move(token));
}

Task<> NextFixedStep(CancellationToken token) {
    return LoopWait(LoopPhase::FixedStep, Clock::None, 0.0f, nullptr, std::move(token));
}

Task<> Delay(float seconds, CancellationToken token) {
    return LoopWait(LoopPhase::Update, Clock::Scaled, seconds, nullptr, std::move(token));
}

Task<> DelayRealtime(float seconds, CancellationToken token) {
    return LoopWait(LoopPhase::Update, Clock::Real, seconds, nullptr, std::move(token));
}

Task<> WaitUntilAsync(std::function<bool()> predicate, CancellationToken token) {
    return LoopWait(LoopPhase::Update, Clock::None, 0.0f, std::move(predicate), std::move(token));
}

Task<> WaitForAsync(std::shared_ptr<AsyncOperation> operation, CancellationToken token) {
    std::function<bool()> done;
    // The capture shares ownership, so the operation lives as long as the wait. A null operation
    // leaves `done` empty, which WaitCondition::Ready counts as true: the wait then ends on the
    // next frame.
    if (operation) done = [op = std::move(operation)] { return op->IsDone(); };
    return LoopWait(LoopPhase::Update, Clock::None, 0.0f, std::move(done), std::move(token));
}

}  // namespace Host
