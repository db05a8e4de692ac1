// Behaviour's routine calls, kept beside the scheduler they forward to.
#include "host/object/Component.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineScheduler.h"

namespace Host {

// Without a current scheduler the routine is dropped before its first step, and the empty handle
// returned answers false to IsRunning.
RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    RoutineScheduler* s = RoutineScheduler::Current();
    return s ? s->Start(*this, std::move(routine)) : RoutineHandle();
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(*this, handle);
}

void Behaviour::StopAllCoroutines() {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->StopAll(*this);
}

// `fn` is moved only when a scheduler exists; with none it is dropped uncalled, and the caller
// gets no sign of it.
void Behaviour::Invoke(std::function<void()> fn, float seconds) {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->Invoke(*this, std::move(fn), seconds);
}

void Behaviour::CancelInvoke() {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->CancelInvoke(*this);
}

}  // namespace Host
