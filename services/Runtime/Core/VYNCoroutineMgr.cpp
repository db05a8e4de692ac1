#include "services/Runtime/Core/VYNCoroutineMgr.h"

#include "host/base/DateTime.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/Waits.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
struct State {
    explicit State(Host::EngineContext& /*engine*/) {}

    Host::Ref<Host::GameObject> m_CoroutineObject;
    Host::Ref<VYNCoroutineMgr> m_Instance;
    // Dropped with the host: what is still registered then reads as finished to its wrapper.
    Host::NamedRoutines m_Coroutines{[](const std::string& line) {
        if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(line);
    }};
};
Host::EngineLocal<State> g_state;

Host::Routine DelayCallImp(float delay, std::function<void()> action) {
    co_yield Host::WaitForSeconds(delay);
    if (action) action();
}

Host::Routine EndOfFrameImp(std::function<void()> action) {
    co_yield Host::WaitForEndOfFrame{};
    if (action) action();
}
}  // namespace

Host::RoutineHandle VYNCoroutineMgr::StartCoroutine(Host::Routine routine, const std::string& name,
                                                    Host::Object* owner) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::StartCoroutine");
    State* s = g_state.Get();
    // Without the host component nothing could drive the routine: nothing is registered either.
    VYNCoroutineMgr* host = s ? s->m_Instance.Get() : nullptr;
    if (!host) return {};
    return s->m_Coroutines.Start(*host, std::move(routine), name, owner, s->m_CoroutineObject.Get());
}

void VYNCoroutineMgr::StopCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::StopCoroutine");
    if (State* s = g_state.Peek()) s->m_Coroutines.Stop(name);
}

void VYNCoroutineMgr::StopAllCoroutines() {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::StopAllCoroutines");
    if (State* s = g_state.Peek()) s->m_Coroutines.StopAll();
}

void VYNCoroutineMgr::SuspendCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::SuspendCoroutine");
    if (State* s = g_state.Peek()) s->m_Coroutines.Suspend(name);
}

void VYNCoroutineMgr::ResumeCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::ResumeCoroutine");
    if (State* s = g_state.Peek()) s->m_Coroutines.Resume(name);
}

bool VYNCoroutineMgr::HasCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::HasCoroutine");
    const State* s = g_state.Peek();
    return s && s->m_Coroutines.Has(name);
}

int VYNCoroutineMgr::Count() {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::Count");
    const State* s = g_state.Peek();
    return s ? s->m_Coroutines.Count() : 0;
}

std::string VYNCoroutineMgr::GetUniqueName(const std::string& prefix) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::GetUniqueName");
    if (State* s = g_state.Get()) return s->m_Coroutines.UniqueName(prefix);
    return prefix + "_0_" + std::to_string(Host::DateTime::Now().Ticks());
}

void VYNCoroutineMgr::DelayCall(float delay, std::function<void()> action) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::DelayCall");
    StartCoroutine(DelayCallImp(delay, std::move(action)));
}

void VYNCoroutineMgr::CallEndOfFrame(std::function<void()> action) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::CallEndOfFrame");
    if (VYNCoroutineMgr* host = Instance()) host->Host::Behaviour::StartCoroutine(EndOfFrameImp(std::move(action)));
}

VYNCoroutineMgr* VYNCoroutineMgr::Instance() {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::Instance");
    const State* s = g_state.Peek();
    return s ? s->m_Instance.Get() : nullptr;
}

Host::GameObject* VYNCoroutineMgr::CoroutineObject() {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::CoroutineObject");
    const State* s = g_state.Peek();
    return s ? s->m_CoroutineObject.Get() : nullptr;
}

// Recorded on creation, so that routines started right after AddComponent find their host.
void VYNCoroutineMgr::Awake() {
    State* s = g_state.Get();
    if (!s) return;
    s->m_CoroutineObject = gameObject();
    s->m_Instance = gameObject()->GetComponent<VYNCoroutineMgr>();
}

}  // namespace Vyn
