#include "common/Runtime/Utils/CoroutineMgr.h"

#include <exception>
#include <stdexcept>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Utils/IYieldObject.h"
#include "host/base/DateTime.h"
#include "host/base/Log.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"

namespace Qor {

namespace {
constexpr std::size_t kManyRoutines = 1000;

struct State {
    Host::Ref<Host::GameObject> m_CoroutineObject;
    Host::Ref<CoroutineMgr> m_Instance;
    int m_IDCounter = 0;
    std::unordered_map<std::string, std::shared_ptr<CoroutineMgr::CoroutineProxy>> m_Coroutines;
};
State& S() {
    static State state;
    return state;
}

// The live host component; routines cannot start without it.
CoroutineMgr& LiveHost() {
    CoroutineMgr* host = S().m_Instance.Get();
    if (!host) throw std::logic_error("CoroutineMgr has no host component");
    return *host;
}

CoroutineMgr::CoroutineProxy* Find(const std::string& name) {
    auto& map = S().m_Coroutines;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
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
    if (!Host::IsAlive(bound)) bound = S().m_CoroutineObject.Get();
    m_Owner = bound;
}

void CoroutineMgr::CoroutineProxy::Finish() {
    m_IsFinished = true;
    auto& map = S().m_Coroutines;
    if (auto it = map.find(m_Name); it != map.end() && it->second.get() == this) map.erase(it);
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
    // Checked first, so that a start that cannot run neither stops a routine of the same name nor
    // leaves a name behind that nothing drives.
    CoroutineMgr& host = LiveHost();
    State& s = S();
    if (s.m_Coroutines.size() > kManyRoutines) D::Error("Coroutine数量太多!");
    std::string key = name.empty() ? GetUniqueName("AnonymousCoroutine") : name;
    if (s.m_Coroutines.count(key)) {
        D::Error("{0}, 失败!", key);
        StopCoroutine(key);
    }
    auto proxy = std::make_shared<CoroutineProxy>(key, std::move(routine), owner);
    s.m_Coroutines[key] = proxy;
    return host.Host::Behaviour::StartCoroutine(Drive(std::move(proxy)));
}

void CoroutineMgr::StopCoroutine(const std::string& name) {
    auto& map = S().m_Coroutines;
    auto it = map.find(name);
    if (it == map.end()) return;
    it->second->SetFinished(true);
    map.erase(it);
}

void CoroutineMgr::StopAllCoroutines() {
    auto& map = S().m_Coroutines;
    for (auto& [name, proxy] : map) proxy->SetFinished(true);
    map.clear();
}

void CoroutineMgr::SuspendCoroutine(const std::string& name) {
    if (CoroutineProxy* p = Find(name)) p->IsRunning = false;
}

void CoroutineMgr::ResumeCoroutine(const std::string& name) {
    if (CoroutineProxy* p = Find(name)) p->IsRunning = true;
}

bool CoroutineMgr::HasCoroutine(const std::string& name) {
    return S().m_Coroutines.count(name) > 0;
}

int CoroutineMgr::Count() {
    return static_cast<int>(S().m_Coroutines.size());
}

std::string CoroutineMgr::GetUniqueName(const std::string& prefix) {
    return prefix + "_" + std::to_string(S().m_IDCounter++) + "_" + std::to_string(Host::DateTime::Now().Ticks());
}

void CoroutineMgr::DelayCall(float delay, std::function<void()> action) {
    StartCoroutine(DelayCallImp(delay, std::move(action)));
}

void CoroutineMgr::CallEndOfFrame(std::function<void()> action) {
    LiveHost().Host::Behaviour::StartCoroutine(EndOfFrameImp(std::move(action)));
}

CoroutineMgr* CoroutineMgr::Instance() {
    return S().m_Instance.Get();
}

CoroutineMgr* CoroutineMgr::CreateHost() {
    if (CoroutineMgr* live = S().m_Instance.Get()) return live;
    Host::World* world = Host::World::Current();
    if (!world) return nullptr;
    Host::GameObject* go = world->CreateGameObject("CoroutineMgr");
    world->DontDestroyOnLoad(go);
    return go->AddComponent<CoroutineMgr>();
}

void CoroutineMgr::Reset() {
    StopAllCoroutines();
    State& s = S();
    s.m_Instance.Reset();
    s.m_CoroutineObject.Reset();
    s.m_IDCounter = 0;
}

// Recorded on creation rather than at the first frame, so that routines started by the first
// scene's objects already find their host.
void CoroutineMgr::Awake() {
    State& s = S();
    s.m_CoroutineObject = gameObject();
    s.m_Instance = gameObject()->GetComponent<CoroutineMgr>();
}

}  // namespace Qor
