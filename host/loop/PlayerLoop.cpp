#include "host/loop/PlayerLoop.h"

#include <exception>

#include "host/base/CaughtException.h"
#include "host/base/Log.h"

namespace Host {

PlayerLoop::HookId PlayerLoop::AddHook(LoopPhase phase, int order, std::function<void()> fn) {
    return hooks_.Insert(std::move(fn), Place{phase, order}, {},
                         [](const Place& listed, const Place& added) { return listed.order > added.order; });
}

bool PlayerLoop::RemoveHook(HookId id) { return hooks_.Remove(id); }

void PlayerLoop::RunHooks(LoopPhase phase) {
    hooks_.Run([phase](const Place& place) { return place.phase == phase; }, [](const std::function<void()>& fn) {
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
