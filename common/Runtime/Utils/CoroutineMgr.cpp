#include "common/Runtime/Utils/CoroutineMgr.h"

#include <exception>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"

namespace Qor {

namespace {
struct State {
    explicit State(Host::EngineContext& /*engine*/) {}

    Host::Ref<Host::GameObject> m_CoroutineObject;
    Host::Ref<CoroutineMgr> m_Instance;
    // Dropped with the host: what is still registered then reads as finished to its driver.
    Host::NamedRoutines m_Coroutines{[](const std::string& line) { D::Error(line); }};
};
Host::EngineLocal<State> g_state;

// The live host component; routines cannot start without it.
CoroutineMgr& LiveHost(State& s) {
    CoroutineMgr* host = s.m_Instance.Get();
    if (!host) throw std::logic_error("CoroutineMgr has no host component");
    return *host;
}

Host::Routine DelayCallImp(float delay, std::function<void()> action) {
    co_yield Host::WaitForSeconds(delay);
    if (!action) co_return;
    try {
        action();
    } catch (const std::exception& e) {
        throw std::runtime_error("DelayCallImp: " + std::string(e.what()) + ":" + Host::CaptureStackTrace(2));
    }
}

Host::Routine EndOfFrameImp(std::function<void()> action) {
    co_yield Host::WaitForEndOfFrame{};
    if (action) action();
}
}  // namespace

Host::RoutineHandle CoroutineMgr::StartCoroutine(Host::Routine routine, const std::string& name, Host::Object* owner) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::StartCoroutine");
    State* s = g_state.Get();
    if (!s) return {};
    // Checked first, so that a start that cannot run neither stops a routine of the same name nor
    // leaves a name behind that nothing drives.
    CoroutineMgr& host = LiveHost(*s);
    return s->m_Coroutines.Start(host, std::move(routine), name, owner, s->m_CoroutineObject.Get());
}

void CoroutineMgr::StopCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::StopCoroutine");
    if (State* s = g_state.Peek()) s->m_Coroutines.Stop(name);
}

void CoroutineMgr::StopAllCoroutines() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::StopAllCoroutines");
    if (State* s = g_state.Peek()) s->m_Coroutines.StopAll();
}

void CoroutineMgr::SuspendCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::SuspendCoroutine");
    if (State* s = g_state.Peek()) s->m_Coroutines.Suspend(name);
}

void CoroutineMgr::ResumeCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::ResumeCoroutine");
    if (State* s = g_state.Peek()) s->m_Coroutines.Resume(name);
}

bool CoroutineMgr::HasCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::HasCoroutine");
    const State* s = g_state.Peek();
    return s && s->m_Coroutines.Has(name);
}

int CoroutineMgr::Count() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::Count");
    const State* s = g_state.Peek();
    return s ? s->m_Coroutines.Count() : 0;
}

std::string CoroutineMgr::GetUniqueName(const std::string& prefix) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::GetUniqueName");
    if (State* s = g_state.Get()) return s->m_Coroutines.UniqueName(prefix);
    return prefix + "_0_" + std::to_string(Host::DateTime::Now().Ticks());
}

void CoroutineMgr::DelayCall(float delay, std::function<void()> action) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::DelayCall");
    StartCoroutine(DelayCallImp(delay, std::move(action)));
}

void CoroutineMgr::CallEndOfFrame(std::function<void()> action) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::CallEndOfFrame");
    if (State* s = g_state.Get()) LiveHost(*s).Host::Behaviour::StartCoroutine(EndOfFrameImp(std::move(action)));
}

CoroutineMgr* CoroutineMgr::Instance() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::Instance");
    const State* s = g_state.Peek();
    return s ? s->m_Instance.Get() : nullptr;
}

CoroutineMgr* CoroutineMgr::CreateHost() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::CreateHost");
    if (CoroutineMgr* live = Instance()) return live;
    if (!g_state.Get()) return nullptr;
    Host::World* world = Host::World::Current();
    if (!world) return nullptr;
    Host::GameObject* go = world->CreateGameObject("CoroutineMgr");
    world->DontDestroyOnLoad(go);
    return go->AddComponent<CoroutineMgr>();
}

void CoroutineMgr::Reset() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::Reset");
    State* s = g_state.Peek();
    if (!s) return;
    s->m_Coroutines.StopAll();
    s->m_Instance.Reset();
    s->m_CoroutineObject.Reset();
    s->m_Coroutines.ResetCounter();
}

void CoroutineMgr::MakeState() {
    g_state.Get();
}

// Recorded on creation rather than at the first frame, so that routines started by the first
// scene's objects already find their host.
void CoroutineMgr::Awake() {
    State* s = g_state.Get();
    if (!s) return;
    s->m_CoroutineObject = gameObject();
    s->m_Instance = gameObject()->GetComponent<CoroutineMgr>();
}

}  // namespace Qor
