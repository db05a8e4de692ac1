// The members of Host::RoutineManager<Self>, for the one source of each library that instantiates
// them for its manager (`template class Host::RoutineManager<Manager>;`). Main thread.
#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "host/base/DateTime.h"
#include "host/base/Threads.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/RoutineManager.h"
#include "host/routine/Waits.h"

namespace Host {

// A new state has both refs empty, so until Awake records a component LiveHost finds no host, even
// though the registry already exists. Members are destroyed in reverse order, so the registry goes
// before the refs.
template <typename Self>
struct RoutineManager<Self>::State {
    explicit State(EngineContext& /*engine*/) {}

    Ref<GameObject> m_CoroutineObject;
    Ref<Self> m_Instance;
    // Dropped with the host: what is still registered then reads as finished to its driver.
    NamedRoutines m_Coroutines{[](const std::string& line) { Self::ReportError(line); }};
};

namespace Detail {
// One per manager type: the running host's registry and host component.
template <typename State>
inline EngineLocal<State> g_routineManagerState;

// `action` is taken by value because the routine's frame outlives the call that made it; a
// reference would dangle by the time the wait ends.
inline Routine EndOfFrameRoutine(std::function<void()> action) {
    co_yield WaitForEndOfFrame{};
    if (action) action();
}
}  // namespace Detail

// The wait runs its course even for an empty `action`, which is then skipped. RunDelayed lets the
// manager type decide how the action is called, for example what happens when it throws.
template <typename Self>
Routine RoutineManager<Self>::DelayCallRoutine(float delay, std::function<void()> action) {
    co_yield WaitForSeconds(delay);
    if (action) Self::RunDelayed(action);
}

// With `make` the state is created on first use and null means no host runs. Without it, an
// existing state is looked up, so queries and stops do not create a registry just to find it
// empty.
template <typename Self>
typename RoutineManager<Self>::State* RoutineManager<Self>::Live(bool make) {
    auto& state = Detail::g_routineManagerState<State>;
    return make ? state.Get() : state.Peek();
}

// Existence of the state does not imply a host: the component may not have woken yet, or may be
// destroyed already. Callers must still handle null, since the throw depends on Self.
template <typename Self>
Self* RoutineManager<Self>::LiveHost(State& s) {
    Self* host = s.m_Instance.Get();
    if (!host && Self::kThrowsWithoutHost)
        throw std::logic_error(ShortTypeNameOf(typeid(Self)) + " has no host component");
    return host;
}

// A refused routine is released with the parameter, without having run a step here.
template <typename Self>
RoutineHandle RoutineManager<Self>::StartCoroutine(Routine routine, const std::string& name, Object* owner) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::StartCoroutine");
    State* s = Live(true);
    if (!s) return {};
    // Checked first, so that a start that cannot run neither stops a routine of the same name nor
    // leaves a name behind that nothing drives.
    Self* host = LiveHost(*s);
    if (!host) return {};
    return s->m_Coroutines.Start(*host, std::move(routine), name, owner, s->m_CoroutineObject.Get());
}

template <typename Self>
void RoutineManager<Self>::StopCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::StopCoroutine");
    if (State* s = Live(false)) s->m_Coroutines.Stop(name);
}

template <typename Self>
void RoutineManager<Self>::StopAllCoroutines() {
    HOST_MAIN_THREAD_ONLY("RoutineManager::StopAllCoroutines");
    if (State* s = Live(false)) s->m_Coroutines.StopAll();
}

template <typename Self>
void RoutineManager<Self>::SuspendCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::SuspendCoroutine");
    if (State* s = Live(false)) s->m_Coroutines.Suspend(name);
}

template <typename Self>
void RoutineManager<Self>::ResumeCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::ResumeCoroutine");
    if (State* s = Live(false)) s->m_Coroutines.Resume(name);
}

template <typename Self>
bool RoutineManager<Self>::HasCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::HasCoroutine");
    const State* s = Live(false);
    return s && s->m_Coroutines.Has(name);
}

template <typename Self>
int RoutineManager<Self>::Count() {
    HOST_MAIN_THREAD_ONLY("RoutineManager::Count");
    const State* s = Live(false);
    return s ? s->m_Coroutines.Count() : 0;
}

// Asking for a name creates the registry if needed, so that its counter can advance. The fallback
// has no counter to move: prefix "load" at tick 5000 gives "load_0_5000", and a second call within
// the same tick gives the same name.
template <typename Self>
std::string RoutineManager<Self>::GetUniqueName(const std::string& prefix) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::GetUniqueName");
    if (State* s = Live(true)) return s->m_Coroutines.UniqueName(prefix);
    return prefix + "_0_" + std::to_string(DateTime::Now().Ticks());
}

// The first step runs inside StartCoroutine, so the delay counts from this call. If the start is
// refused, the action is dropped uncalled.
template <typename Self>
void RoutineManager<Self>::DelayCall(float delay, std::function<void()> action) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::DelayCall");
    StartCoroutine(DelayCallRoutine(delay, std::move(action)));
}

// The qualified Behaviour::StartCoroutine is needed because this class's static function of the
// same name hides it. The call bypasses the registry, so no name is generated and Count does not
// include it.
template <typename Self>
void RoutineManager<Self>::CallEndOfFrame(std::function<void()> action) {
    HOST_MAIN_THREAD_ONLY("RoutineManager::CallEndOfFrame");
    State* s = Live(true);
    if (!s) return;
    if (Self* host = LiveHost(*s)) host->Behaviour::StartCoroutine(Detail::EndOfFrameRoutine(std::move(action)));
}

template <typename Self>
Self* RoutineManager<Self>::Instance() {
    HOST_MAIN_THREAD_ONLY("RoutineManager::Instance");
    const State* s = Live(false);
    return s ? s->m_Instance.Get() : nullptr;
}

template <typename Self>
GameObject* RoutineManager<Self>::CoroutineObject() {
    HOST_MAIN_THREAD_ONLY("RoutineManager::CoroutineObject");
    const State* s = Live(false);
    return s ? s->m_CoroutineObject.Get() : nullptr;
}

// Overwrites what was recorded before, so the component that woke last is the host. A Self that
// overrides Awake must call this one, or starts will find no host.
template <typename Self>
void RoutineManager<Self>::Awake() {
    State* s = Live(true);
    if (!s) return;
    s->m_CoroutineObject = gameObject();
    s->m_Instance = gameObject()->template GetComponent<Self>();
}

template <typename Self>
bool RoutineManager<Self>::MakeState() {
    return Live(true) != nullptr;
}

// Routines are stopped while the refs are still set, so cleanup code in their frames can still
// reach Instance and CoroutineObject. The state object itself stays; starts find no host again
// until another Awake fills the refs.
template <typename Self>
void RoutineManager<Self>::ResetState() {
    State* s = Live(false);
    if (!s) return;
    s->m_Coroutines.StopAll();
    s->m_Instance.Reset();
    s->m_CoroutineObject.Reset();
    s->m_Coroutines.ResetCounter();
}

}  // namespace Host
