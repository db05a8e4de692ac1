// Host::RoutineScheduler: runs the routines started on components and the loop waits of awaited
// tasks, one per engine (made and shut down with it). Next-frame, seconds, predicate and polled
// waits resume in the Update phase after the components' Update, end-of-frame waits in
// EndOfFrame, physics-step waits in FixedStep. Main thread.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "host/base/CancellationToken.h"
#include "host/base/Event.h"
#include "host/base/ScratchLists.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Object.h"
#include "host/routine/BlockPool.h"
#include "host/routine/Routine.h"
#include "host/routine/WaitCondition.h"

namespace Host {

class Behaviour;
class EngineContext;

namespace Detail {
// One started routine: the chain of nested routines it is running (innermost last) and its wait.
struct RoutineEntry {
    std::uint64_t id = 0;
    const Behaviour* owner = nullptr;  // identity only; `ownerRef` tells whether it lives
    Ref<Behaviour> ownerRef;
    const std::type_info* ownerType = nullptr;  // the owner's type, named in a failure's report
    std::string ownerName;
    std::vector<Routine> chain;
    WaitCondition wait;
    bool delayedCall = false;  // an Invoke: survives deactivation, not stopped by StopAll
    bool ended = false;
};

// An awaited loop wait of a task; it lives in the suspended task's frame.
struct TaskWait {
    WaitCondition condition;
    float seconds = 0.0f;  // for a seconds wait: the deadline is set when the wait begins
    CancellationToken token;
    std::coroutine_handle<> continuation;
    bool canceled = false;
    std::exception_ptr error;
};
}  // namespace Detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(EngineContext& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The running engine's scheduler; null when no host runs or it has shut down.
    static RoutineScheduler* Current();

    // Starts `routine` on `owner` and runs its first step before returning. Refused (empty handle)
    // on an inactive object, a destroyed component, an empty routine or after shutdown.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    // Stops the routine when it runs on `owner`; its frame is released.
    void Stop(const Behaviour& owner, const RoutineHandle& handle);
    // Stops every routine on `owner` (delayed calls go on).
    void StopAll(const Behaviour& owner);
    // Calls `fn` once `seconds` of scaled time have passed, while `owner` lives.
    void Invoke(Behaviour& owner, std::function<void()> fn, float seconds);
    void CancelInvoke(const Behaviour& owner);
    // Routines (delayed calls included) running on `owner`.
    int CountOn(const Behaviour& owner) const;

    // Queues a task's loop wait; after shutdown it ends at once as cancelled. Returns false when
    // the wait is already over (the caller then goes on without suspending).
    bool Await(Detail::TaskWait& wait);

    // Ends every routine and cancels every awaited loop wait; later starts are refused.
    void Shutdown();

private:
    using EntryPtr = std::shared_ptr<Detail::RoutineEntry>;
    template <typename K, typename V>
    using PoolPair = Detail::PoolAllocator<std::pair<const K, V>>;

    void RunPass(LoopPhase phase);
    void Advance(const EntryPtr& e);
    void WaitOn(Detail::RoutineEntry& e, const WaitItem& item);
    void End(Detail::RoutineEntry& e);
    void Fail(Detail::RoutineEntry& e, std::exception_ptr error);
    void StopWhere(const std::function<bool(const Detail::RoutineEntry&)>& match);
    void ArmCondition(Detail::WaitCondition& c) const;
    RoutineHandle Launch(Behaviour& owner, Routine routine, bool delayedCall);
    // An entry for a new start: a spare one (its lists keep their room) or a new one.
    EntryPtr TakeEntry();
    // Called when the last share of an entry goes: releases what it holds and keeps it spare.
    void Recycle(Detail::RoutineEntry* e);

    EngineContext& engine_;
    std::map<std::uint64_t, EntryPtr, std::less<>, PoolPair<std::uint64_t, EntryPtr>> entries_;  // by start order
    std::unordered_map<const Behaviour*, int, std::hash<const Behaviour*>, std::equal_to<>,
                       PoolPair<const Behaviour*, int>>
        perOwner_;
    std::vector<std::unique_ptr<Detail::RoutineEntry>> spareEntries_;
    ScratchLists<EntryPtr> entryLists_;              // a pass's due entries, the entries a stop hits
    ScratchLists<Detail::TaskWait*> taskWaitLists_;  // a pass's batch of task waits
    std::vector<Detail::TaskWait*> taskWaits_;
    std::vector<PlayerLoop::HookId> hooks_;
    ListenerId destroyingListener_ = 0;
    ListenerId deactivatedListener_ = 0;
    std::uint64_t nextId_ = 1;
    std::uint64_t pass_ = 0;
    bool shutDown_ = false;
};

}  // namespace Host
