/*
 * Keeps the hooks of all phases in one list sorted by order, and picks out the wanted phase when
 * running. Every method first states that it belongs to the main thread.
 */
#include "host/loop/PlayerLoop.h"

#include <exception>

#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"

namespace Host {

PlayerLoop::HookId PlayerLoop::AddHook(LoopPhase phase, int order, std::function<void()> fn) {
    HOST_MAIN_THREAD_ONLY("PlayerLoop::AddHook");
    // The strict comparison keeps equal orders in the order added: a new 100 goes after a listed
    // 100 but before a 200. Phase is ignored here, since RunHooks filters by it.
    return hooks_.Insert(std::move(fn), Place{phase, order}, {},
                         [](const Place& listed, const Place& added) { return listed.order > added.order; });
}

bool PlayerLoop::RemoveHook(HookId id) {
    HOST_MAIN_THREAD_ONLY("PlayerLoop::RemoveHook");
    return hooks_.Remove(id);
}

void PlayerLoop::Clear() {
    HOST_MAIN_THREAD_ONLY("PlayerLoop::Clear");
    hooks_.Clear();
}

void PlayerLoop::RunHooks(LoopPhase phase) {
    HOST_MAIN_THREAD_ONLY("PlayerLoop::RunHooks");
    hooks_.Run([phase](const Place& place) { return place.phase == phase; }, [](const std::function<void()>& fn) {
        // Caught per hook, so one failure does not stop the rest of the phase.
        try {
            fn();
        } catch (...) {
            const CaughtException caught = CaughtException::Current();
            if (caught.isStandard)
                Log::Exception(caught.typeName, caught.message);
            else
                Log::Error("PlayerLoop: a hook threw a non-standard exception");
        }
    });
}

}  // namespace Host
