/*
 * Steps routines and resumes awaiting tasks from three loop hooks. RunPass collects the entries
 * waiting for its phase, tests their waits and gives the ready ones to Advance, which resumes the
 * innermost routine of the chain and leaves through WaitOn, End or Fail. Launch adds an entry to
 * both `entries_` and `perOwner_`, and End takes it out of both, so the two must change together.
 * Steps, predicates and frame destructors are foreign code that may start or stop routines, so
 * loops work on lists of shares and recheck `ended`. Shutdown needs the engine's loop and world
 * still alive.
 */
#include "host/routine/RoutineScheduler.h"

#include <type_traits>

#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineContext.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/base/ReportException.h"

namespace Host {

namespace {

// The body of a delayed call: a routine like any other, so that it ends with its component.
Routine DelayedCall(float seconds, std::function<void()> fn) {
    co_yield WaitForSeconds(seconds);
    if (fn) fn();
}

// Physics-step waits resume once the step's simulation has run.
constexpr int kFixedStepOrder = HookOrder::Physics + 1;
// Bounds the rounds of cancellation at shutdown: code that catches a cancellation may wait again.
constexpr int kShutdownRounds = 100;

}  // namespace

// The hooks and listeners capture `this`, so their ids are kept for Shutdown to remove them.
RoutineScheduler::RoutineScheduler(EngineContext& engine) : engine_(engine) {
    PlayerLoop& loop = engine_.loop();
    hooks_.push_back(loop.AddHook(LoopPhase::Update, HookOrder::Routines, [this] { RunPass(LoopPhase::Update); }));
    hooks_.push_back(
        loop.AddHook(LoopPhase::EndOfFrame, HookOrder::Routines, [this] { RunPass(LoopPhase::EndOfFrame); }));
    hooks_.push_back(loop.AddHook(LoopPhase::FixedStep, kFixedStepOrder, [this] { RunPass(LoopPhase::FixedStep); }));
    World& world = engine_.world();
    // Destruction ends delayed calls too, unlike deactivation below. The `perOwner_` lookup spares
    // a scan of the whole table for components that run nothing.
    destroyingListener_ = world.ComponentDestroying.Add(this, [this](Component* c) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && perOwner_.count(b)) StopWhere([b](const Detail::RoutineEntry& e) { return e.owner == b; });
    });
    deactivatedListener_ = world.ObjectDeactivated.Add(this, [this](GameObject* go) {
        for (const auto& c : go->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !perOwner_.count(b)) continue;
            StopWhere([b](const Detail::RoutineEntry& e) { return e.owner == b && !e.delayedCall; });
        }
    });
}

// Does nothing after an explicit Shutdown; otherwise the engine must still be alive here, because
// the hooks and listeners are removed through it.
RoutineScheduler::~RoutineScheduler() {
    Shutdown();
}

// A scheduler that has shut down counts as none, so callers need one null check for both cases.
RoutineScheduler* RoutineScheduler::Current() {
    EngineContext* engine = EngineContext::Current();
    if (!engine) return nullptr;
    RoutineScheduler* s = engine->routines();
    return s && !s->shutDown_ ? s : nullptr;
}

// --- routines ----------------------------------------------------------------------------------

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::Start");
    return Launch(owner, std::move(routine), false);
}

// Launch runs the first step at once, so the time counts from this call: 2 seconds asked for at
// time 10 are due at 12. The handle is dropped, which leaves CancelInvoke, the owner's destruction
// or shutdown to end the call early.
void RoutineScheduler::Invoke(Behaviour& owner, std::function<void()> fn, float seconds) {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::Invoke");
    Launch(owner, DelayedCall(seconds, std::move(fn)), true);
}

// The destroyed check comes before the first use of the owner's object. Delayed calls skip the
// activity check, in line with their surviving deactivation.
RoutineHandle RoutineScheduler::Launch(Behaviour& owner, Routine routine, bool delayedCall) {
    if (shutDown_ || !routine || owner.IsDestroyed()) return {};
    if (!delayedCall && !owner.gameObject()->activeInHierarchy()) {
        Log::Error("A routine cannot start on \"" + owner.gameObject()->name() + "\" (" + owner.TypeName() +
                   "): the object is inactive");
        return {};
    }
    // Copies of a Routine share one promise, so the mark also refuses a copy of a routine started
    // earlier or nested in another. It is not cleared when the routine ends, so a finished routine
    // cannot be started again.
    if (routine.promise_->claimed || routine.promise_->running) {
        Log::Error("A routine cannot start twice (on \"" + owner.gameObject()->name() + "\", " + owner.TypeName() +
                   ")");
        return {};
    }
    routine.promise_->claimed = true;
    EntryPtr e = TakeEntry();
    e->id = nextId_++;
    e->owner = &owner;
    e->ownerRef = &owner;
    e->ownerType = &typeid(owner);
    // Recorded now because a failure may have to be reported after the owner is gone.
    e->ownerName = owner.gameObject()->name();
    e->chain.push_back(std::move(routine));
    e->delayedCall = delayedCall;
    // A recycled entry still carries `ended` from its last use; Advance would return at once
    // without this reset.
    e->ended = false;
    entries_.emplace(e->id, e);
    ++perOwner_[&owner];
    // Made before the first step, which may already end the routine. The handle then converts to
    // true but reads as not running.
    RoutineHandle handle{std::weak_ptr<Detail::RoutineEntry>(e)};
    Advance(e);
    return handle;
}

RoutineScheduler::EntryPtr RoutineScheduler::TakeEntry() {
    std::unique_ptr<Detail::RoutineEntry> e;
    if (spareEntries_.empty()) {
        e = std::make_unique<Detail::RoutineEntry>();
    } else {
        e = std::move(spareEntries_.back());
        spareEntries_.pop_back();
    }
    // A fresh share count for every start: the handles of an earlier routine on this entry
    // read it as ended.
    EntryPtr shared(
        e.get(), [this](Detail::RoutineEntry* gone) { Recycle(gone); }, Detail::PoolAllocator<Detail::RoutineEntry>());
    // The shared pointer owns the entry from here on. Its deleter captures `this`, so the last
    // share must go while the scheduler lives.
    e.release();
    return shared;
}

// The entry joins the spare list last: a frame destructor that starts a routine must not be handed
// an entry still being emptied. Clearing the chain keeps its capacity for the next start.
void RoutineScheduler::Recycle(Detail::RoutineEntry* e) {
    std::unique_ptr<Detail::RoutineEntry> kept(e);
    // In the order the entry's destructor would release them: the wait's captures, then the
    // frames (whose destructors may call back into the scheduler).
    e->wait = Detail::WaitCondition();
    e->chain.clear();
    e->ownerRef = nullptr;
    spareEntries_.push_back(std::move(kept));
}

// A handle whose entry is gone, or whose routine belongs to another owner, is ignored. A routine
// may stop itself this way: Advance holds a share of the entry and a copy of the routine during
// the step.
void RoutineScheduler::Stop(const Behaviour& owner, const RoutineHandle& handle) {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::Stop");
    auto e = handle.entry_.lock();
    if (e && e->owner == &owner) End(*e);
}

// `perOwner_` counts delayed calls as well, so passing the early return does not mean that
// something will be stopped.
void RoutineScheduler::StopAll(const Behaviour& owner) {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::StopAll");
    if (!perOwner_.count(&owner)) return;
    StopWhere([&owner](const Detail::RoutineEntry& e) { return e.owner == &owner && !e.delayedCall; });
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner) {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::CancelInvoke");
    if (!perOwner_.count(&owner)) return;
    StopWhere([&owner](const Detail::RoutineEntry& e) { return e.owner == &owner && e.delayedCall; });
}

int RoutineScheduler::CountOn(const Behaviour& owner) const {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::CountOn");
    auto it = perOwner_.find(&owner);
    return it == perOwner_.end() ? 0 : it->second;
}

// Matches are collected first because End erases from the table being walked, and released frames
// may start or stop others. Routines started meanwhile are not hit, and one already stopped by
// then is skipped by End.
void RoutineScheduler::StopWhere(const std::function<bool(const Detail::RoutineEntry&)>& match) {
    ScratchLists<EntryPtr>::Lease hit(entryLists_);
    for (auto& [id, e] : entries_)
        if (match(*e)) hit->push_back(e);
    for (auto& e : *hit) End(*e);
}

// The flag is set before anything else, so a nested call for the same entry returns at once. A
// count of 2 drops to 1 and stays; a count of 1 drops to 0 and is erased, which keeps `perOwner_`
// limited to owners with routines. Unless the caller holds a share, `e` may be gone when this
// returns.
void RoutineScheduler::End(Detail::RoutineEntry& e) {
    if (e.ended) return;
    e.ended = true;
    if (auto it = perOwner_.find(e.owner); it != perOwner_.end() && --it->second <= 0) perOwner_.erase(it);
    auto it = entries_.find(e.id);
    if (it == entries_.end()) return;
    // Out of the table first: releasing the frames runs the routine's destructors, which may call
    // back into the scheduler.
    EntryPtr gone = std::move(it->second);
    entries_.erase(it);
}

// Reports before ending, since End may release the entry that the text is built from. The
// exception is not passed to a parent routine: a failing child ends its whole chain.
void RoutineScheduler::Fail(Detail::RoutineEntry& e, std::exception_ptr error) {
    if (const Behaviour* b = e.ownerRef.Get()) e.ownerName = b->gameObject()->name();
    const std::string where = "(in a " + std::string(e.delayedCall ? "delayed call" : "routine") + " of " +
                              TypeNameOf(*e.ownerType) + " on \"" + e.ownerName + "\")";
    Detail::ReportException(std::move(error), where);
    End(e);
}

// Loops until the routine waits or ends, so nesting costs no frame. If A yields a new routine B, B
// is pushed and takes its first step; if B finishes without waiting, it is popped and A continues,
// all within one call.
void RoutineScheduler::Advance(const EntryPtr& e) {
    while (!e->ended) {
        Routine top = e->chain.back();  // a copy: a stop during the step must not free it mid-step
        bool more = false;
        try {
            more = top.MoveNext();
        } catch (...) {
            Fail(*e, std::current_exception());
            return;
        }
        // The step may have stopped its own routine, so what it yielded must not be acted on.
        if (e->ended) return;
        if (!e->ownerRef) {
            End(*e);
            return;
        }
        if (!more) {
            e->chain.pop_back();
            if (e->chain.empty()) {
                End(*e);
                return;
            }
            continue;  // the parent goes on at once, as if the child's code were its own
        }
        const WaitItem& item = top.Current();
        // A fresh child joins this chain. One that is started or claimed is driven elsewhere or
        // has ended, so it falls through to WaitOn and is polled instead of being stepped by two
        // chains.
        if (const Routine* child = item.As<Routine>();
            child && *child && !child->IsStarted() && !child->promise_->claimed) {
            child->promise_->claimed = true;
            e->chain.push_back(*child);  // its first step runs now
            continue;
        }
        WaitOn(*e, item);
        return;
    }
}

// Ready receives the pass number too. RunPass raises it before testing, so a wait armed during a
// pass bears that pass's number and differs from the ones tested later.
void RoutineScheduler::ArmCondition(Detail::WaitCondition& c) const {
    c.frame = engine_.time().frameCount;
    c.pass = pass_;
}

// Translates the yielded value into a condition for RunPass to test. Kinds without a branch keep
// the defaults of WaitCondition.
void RoutineScheduler::WaitOn(Detail::RoutineEntry& e, const WaitItem& item) {
    using Clock = Detail::WaitCondition::Clock;
    Detail::WaitCondition c;
    ArmCondition(c);
    const Time::State& t = engine_.time();
    std::visit(
        [&](const auto& w) {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitForSeconds>) {
                c.clock = Clock::Scaled;
                // Seconds become an absolute deadline: WaitForSeconds(2) at time 12.5 is due at
                // 14.5.
                c.deadline = t.time + w.Seconds();
            } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                c.clock = Clock::Real;
                c.deadline = t.realtime + w.Seconds();
            } else if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
                c.phase = LoopPhase::EndOfFrame;
            } else if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
                c.phase = LoopPhase::FixedStep;
            } else if constexpr (std::is_same_v<W, WaitUntil>) {
                c.until = w.Predicate();
            } else if constexpr (std::is_same_v<W, WaitWhile>) {
                // Negating an empty predicate would give a non-empty function that throws
                // std::bad_function_call when polled, so an empty one sets no condition.
                if (w.Predicate()) c.until = [p = w.Predicate()] { return !p(); };
            } else if constexpr (std::is_same_v<W, Routine>) {
                // Ended already, or driven by another chain: polled until it ends.
                if (w) c.until = [r = w] { return r.IsDone(); };
            } else if constexpr (std::is_same_v<W, RoutineHandle>) {
                // The handle of a refused start is not running, so waiting on it does not block
                // the routine for good.
                c.until = [h = w] { return !h.IsRunning(); };
            } else if constexpr (std::is_same_v<W, std::shared_ptr<CustomWait>>) {
                // The captured share keeps the wait object alive while it is polled.
                c.until = [w] { return w->IsDone(); };
            } else if constexpr (std::is_same_v<W, std::shared_ptr<AsyncOperation>>) {
                c.until = [w] { return w->IsDone(); };
            }
        },
        item.value());
    e.wait = std::move(c);
}

// Works on a snapshot in start order, so a routine started during the pass is not tested in it.
// Entries whose owner is gone are picked up in any phase, to be ended.
void RoutineScheduler::RunPass(LoopPhase phase) {
    ++pass_;
    const Time::State& t = engine_.time();
    // Held until the pass is over: a routine stopped in it lets go of its frames then.
    ScratchLists<EntryPtr>::Lease due(entryLists_);
    due->reserve(entries_.size());
    for (auto& [id, e] : entries_)
        if (e->wait.phase == phase || !e->ownerRef) due->push_back(e);
    for (auto& e : *due) {
        // A routine earlier in the list may have stopped this one.
        if (e->ended) continue;
        if (!e->ownerRef) {
            End(*e);
            continue;
        }
        bool ready = false;
        try {
            // A predicate that throws ends its routine just as a throwing step does.
            ready = e->wait.Ready(phase, pass_, t);
        } catch (...) {
            Fail(*e, std::current_exception());
            continue;
        }
        if (ready) Advance(e);
    }

    if (taskWaits_.empty()) return;
    // The waits queued while the batch resumes join the list the batch came from.
    ScratchLists<Detail::TaskWait*>::Lease batch(taskWaitLists_);
    batch->swap(taskWaits_);
    for (Detail::TaskWait* w : *batch) {
        bool resume = false;
        // Cancellation is looked at before the condition, so a cancelled wait resumes in the next
        // pass of any phase, and counts as cancelled even if it was due as well.
        if (w->token.IsCancellationRequested()) {
            w->canceled = true;
            resume = true;
        } else {
            try {
                resume = w->condition.Ready(phase, pass_, t);
            } catch (...) {
                // Stored in the wait for the task to find once resumed; the pass itself goes on
                // with the other waits.
                w->error = std::current_exception();
                resume = true;
            }
        }
        // The wait lives in the task's frame, which may be gone after the resume, so `w` must not
        // be touched afterwards.
        if (resume)
            w->continuation.resume();
        else
            taskWaits_.push_back(w);
    }
}

// --- task waits ---------------------------------------------------------------------------------

bool RoutineScheduler::Await(Detail::TaskWait& w) {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::Await");
    using Clock = Detail::WaitCondition::Clock;
    if (shutDown_ || w.token.IsCancellationRequested()) {
        w.canceled = true;
        return false;
    }
    ArmCondition(w.condition);
    const Time::State& t = engine_.time();
    if (w.condition.clock == Clock::Scaled) w.condition.deadline = t.time + w.seconds;
    if (w.condition.clock == Clock::Real) w.condition.deadline = t.realtime + w.seconds;
    taskWaits_.push_back(&w);
    return true;
}

void RoutineScheduler::Shutdown() {
    HOST_MAIN_THREAD_ONLY("RoutineScheduler::Shutdown");
    if (shutDown_) return;
    // Set first, so that cleanup code running below has its starts refused and its new waits
    // cancelled.
    shutDown_ = true;
    for (PlayerLoop::HookId id : hooks_) engine_.loop().RemoveHook(id);
    hooks_.clear();
    engine_.world().ComponentDestroying.Remove(destroyingListener_);
    engine_.world().ObjectDeactivated.Remove(deactivatedListener_);

    // The table is moved aside so that frame destructors calling back find it empty, not half
    // destroyed.
    auto entries = std::move(entries_);
    entries_.clear();
    perOwner_.clear();
    // All are marked before the first frame is released, so a destructor that stops another
    // routine makes End return early.
    for (auto& [id, e] : entries) e->ended = true;
    entries.clear();  // the frames go here

    // Awaiting tasks unwind through a cancellation, so that their frames are released too.
    for (int round = 0; round < kShutdownRounds && !taskWaits_.empty(); ++round) {
        auto batch = std::move(taskWaits_);
        taskWaits_.clear();
        for (Detail::TaskWait* w : batch) {
            // Must precede the resume: the task reads it on waking and may then destroy the wait
            // with its frame.
            w->canceled = true;
            w->continuation.resume();
        }
    }
}

}  // namespace Host
