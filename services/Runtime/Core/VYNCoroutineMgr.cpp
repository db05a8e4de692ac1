#include "services/Runtime/Core/VYNCoroutineMgr.h"

#include <unordered_map>

#include "host/base/DateTime.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/Waits.h"
#include "services/Runtime/Core/IYieldObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
constexpr std::size_t kManyRoutines = 1000;

struct State {
    explicit State(Host::EngineContext& /*engine*/) {}
    // The host is going: what is still registered reads as finished to its wrapper.
    ~State() { StopAll(); }

    void StopAll() {
        for (auto& [name, proxy] : m_Coroutines) proxy->SetFinished(true);
        m_Coroutines.clear();
    }

    Host::Ref<Host::GameObject> m_CoroutineObject;
    Host::Ref<VYNCoroutineMgr> m_Instance;
    int m_IDCounter = 0;
    std::unordered_map<std::string, std::shared_ptr<VYNCoroutineMgr::CoroutineProxy>> m_Coroutines;
};
Host::EngineLocal<State> g_state;

void LogError(const std::string& message) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(message);
}

VYNCoroutineMgr::CoroutineProxy* Find(const std::string& name) {
    State* s = g_state.Peek();
    if (!s) return nullptr;
    auto it = s->m_Coroutines.find(name);
    return it == s->m_Coroutines.end() ? nullptr : it->second.get();
}

Host::Routine DelayCallImp(float delay, std::function<void()> action) {
    co_yield Host::WaitForSeconds(delay);
    if (action) action();
}

Host::Routine EndOfFrameImp(std::function<void()> action) {
    co_yield Host::WaitForEndOfFrame{};
    if (action) action();
}
}  // namespace

VYNCoroutineMgr::CoroutineProxy::CoroutineProxy(std::string name, Host::Routine enumerator, Host::Object* owner)
    : Enumerator(std::move(enumerator)), m_Name(std::move(name)) {
    Host::Object* bound = owner;
    if (!Host::IsAlive(bound))
        if (const State* s = g_state.Peek()) bound = s->m_CoroutineObject.Get();
    m_Owner = bound;
}

void VYNCoroutineMgr::CoroutineProxy::Finish() {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::CoroutineProxy::Finish");
    m_IsFinished = true;
    State* s = g_state.Peek();
    if (!s) return;
    if (auto it = s->m_Coroutines.find(m_Name); it != s->m_Coroutines.end() && it->second.get() == this)
        s->m_Coroutines.erase(it);
}

Host::Routine VYNCoroutineMgr::Drive(std::shared_ptr<CoroutineProxy> proxy) {
    for (;;) {
        if (!proxy->IsFinished() && proxy->IsRunning) {
            bool held = false;
            if (const auto* wait = proxy->Enumerator.Current().As<std::shared_ptr<Host::CustomWait>>())
                if (auto* yieldObject = dynamic_cast<IYieldObject*>(wait->get())) held = !yieldObject->IsDone();
            if (!held && !proxy->Enumerator.MoveNext()) proxy->SetFinished(true);
        }
        if (proxy->IsFinished()) {
            proxy->Finish();
            co_return;
        }
        co_yield proxy->Enumerator.Current();
    }
}

Host::RoutineHandle VYNCoroutineMgr::StartCoroutine(Host::Routine routine, const std::string& name,
                                                    Host::Object* owner) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::StartCoroutine");
    State* s = g_state.Get();
    // Without the host component nothing could drive the routine: nothing is registered either.
    VYNCoroutineMgr* host = s ? s->m_Instance.Get() : nullptr;
    if (!host) return {};
    if (s->m_Coroutines.size() > kManyRoutines) LogError("Coroutine数量太多!");
    std::string key = name.empty() ? GetUniqueName("AnonymousCoroutine") : name;
    if (s->m_Coroutines.count(key)) {
        LogError(key + ", 失败!");
        StopCoroutine(key);
    }
    auto proxy = std::make_shared<CoroutineProxy>(key, std::move(routine), owner);
    s->m_Coroutines[key] = proxy;
    return host->Host::Behaviour::StartCoroutine(Drive(std::move(proxy)));
}

void VYNCoroutineMgr::StopCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::StopCoroutine");
    State* s = g_state.Peek();
    if (!s) return;
    auto it = s->m_Coroutines.find(name);
    if (it == s->m_Coroutines.end()) return;
    it->second->SetFinished(true);
    s->m_Coroutines.erase(it);
}

void VYNCoroutineMgr::StopAllCoroutines() {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::StopAllCoroutines");
    if (State* s = g_state.Peek()) s->StopAll();
}

void VYNCoroutineMgr::SuspendCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::SuspendCoroutine");
    if (CoroutineProxy* p = Find(name)) p->IsRunning = false;
}

void VYNCoroutineMgr::ResumeCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::ResumeCoroutine");
    if (CoroutineProxy* p = Find(name)) p->IsRunning = true;
}

bool VYNCoroutineMgr::HasCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::HasCoroutine");
    return Find(name) != nullptr;
}

int VYNCoroutineMgr::Count() {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::Count");
    const State* s = g_state.Peek();
    return s ? static_cast<int>(s->m_Coroutines.size()) : 0;
}

std::string VYNCoroutineMgr::GetUniqueName(const std::string& prefix) {
    HOST_MAIN_THREAD_ONLY("VYNCoroutineMgr::GetUniqueName");
    State* s = g_state.Get();
    const int counter = s ? s->m_IDCounter++ : 0;
    return prefix + "_" + std::to_string(counter) + "_" + std::to_string(Host::DateTime::Now().Ticks());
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
