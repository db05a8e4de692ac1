#include "common/Runtime/Utils/CoroutineMgr.h"

#include <exception>
#include <stdexcept>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Utils/IYieldObject.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"

namespace Qor {

namespace {
constexpr std::size_t kManyRoutines = 1000;

struct State {
    explicit State(Host::EngineContext& /*engine*/) {}
    // The host is going: what is still registered reads as finished to its driver.
    ~State() { StopAll(); }

    void StopAll() {
        for (auto& [name, proxy] : m_Coroutines) proxy->SetFinished(true);
        m_Coroutines.clear();
    }

    Host::Ref<Host::GameObject> m_CoroutineObject;
    Host::Ref<CoroutineMgr> m_Instance;
    int m_IDCounter = 0;
    std::unordered_map<std::string, std::shared_ptr<CoroutineMgr::CoroutineProxy>> m_Coroutines;
};
Host::EngineLocal<State> g_state;

// The live host component; routines cannot start without it.
CoroutineMgr& LiveHost(State& s) {
    CoroutineMgr* host = s.m_Instance.Get();
    if (!host) throw std::logic_error("CoroutineMgr has no host component");
    return *host;
}

CoroutineMgr::CoroutineProxy* Find(const std::string& name) {
    State* s = g_state.Peek();
    if (!s) return nullptr;
    auto it = s->m_Coroutines.find(name);
    return it == s->m_Coroutines.end() ? nullptr : it->second.get();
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

CoroutineMgr::CoroutineProxy::CoroutineProxy(std::string name, Host::Routine enumerator, Host::Object* owner)
    : Enumerator(std::move(enumerator)), m_Name(std::move(name)) {
    Host::Object* bound = owner;
    if (!Host::IsAlive(bound))
        if (const State* s = g_state.Peek()) bound = s->m_CoroutineObject.Get();
    m_Owner = bound;
}

void CoroutineMgr::CoroutineProxy::Finish() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::CoroutineProxy::Finish");
    m_IsFinished = true;
    State* s = g_state.Peek();
    if (!s) return;
    if (auto it = s->m_Coroutines.find(m_Name); it != s->m_Coroutines.end() && it->second.get() == this)
        s->m_Coroutines.erase(it);
}

Host::Routine CoroutineMgr::Drive(std::shared_ptr<CoroutineProxy> proxy) {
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

Host::RoutineHandle CoroutineMgr::StartCoroutine(Host::Routine routine, const std::string& name, Host::Object* owner) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::StartCoroutine");
    State* s = g_state.Get();
    if (!s) return {};
    // Checked first, so that a start that cannot run neither stops a routine of the same name nor
    // leaves a name behind that nothing drives.
    CoroutineMgr& host = LiveHost(*s);
    if (s->m_Coroutines.size() > kManyRoutines) D::Error("Coroutine数量太多!");
    std::string key = name.empty() ? GetUniqueName("AnonymousCoroutine") : name;
    if (s->m_Coroutines.count(key)) {
        D::Error("{0}, 失败!", key);
        StopCoroutine(key);
    }
    auto proxy = std::make_shared<CoroutineProxy>(key, std::move(routine), owner);
    s->m_Coroutines[key] = proxy;
    return host.Host::Behaviour::StartCoroutine(Drive(std::move(proxy)));
}

void CoroutineMgr::StopCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::StopCoroutine");
    State* s = g_state.Peek();
    if (!s) return;
    auto it = s->m_Coroutines.find(name);
    if (it == s->m_Coroutines.end()) return;
    it->second->SetFinished(true);
    s->m_Coroutines.erase(it);
}

void CoroutineMgr::StopAllCoroutines() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::StopAllCoroutines");
    if (State* s = g_state.Peek()) s->StopAll();
}

void CoroutineMgr::SuspendCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::SuspendCoroutine");
    if (CoroutineProxy* p = Find(name)) p->IsRunning = false;
}

void CoroutineMgr::ResumeCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::ResumeCoroutine");
    if (CoroutineProxy* p = Find(name)) p->IsRunning = true;
}

bool CoroutineMgr::HasCoroutine(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::HasCoroutine");
    return Find(name) != nullptr;
}

int CoroutineMgr::Count() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::Count");
    const State* s = g_state.Peek();
    return s ? static_cast<int>(s->m_Coroutines.size()) : 0;
}

std::string CoroutineMgr::GetUniqueName(const std::string& prefix) {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::GetUniqueName");
    State* s = g_state.Get();
    const int counter = s ? s->m_IDCounter++ : 0;
    return prefix + "_" + std::to_string(counter) + "_" + std::to_string(Host::DateTime::Now().Ticks());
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
    s->StopAll();
    s->m_Instance.Reset();
    s->m_CoroutineObject.Reset();
    s->m_IDCounter = 0;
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
