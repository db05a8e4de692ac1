#include "common/Runtime/SDK/SDKManager.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/SDK/SDKBehaviour.h"
#include "common/Runtime/SDK/SDKEvents.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/object/World.h"
#include "host/routine/MainThreadQueue.h"

namespace Qor {

namespace {
struct State;
// Process-wide, as one host runs at a time: callers on other threads reach the running host's
// queue through this pointer, so it is guarded with the queue: held while queueing and for a
// whole drain; re-entrant so that an action may queue more.
std::recursive_mutex g_SDKActionLock;
State* g_live = nullptr;

void DrainActions();

struct State {
    explicit State(Host::EngineContext& /*engine*/) : lane(Host::MainThreadQueue::AddLane(&DrainActions)) {
        std::lock_guard lock(g_SDKActionLock);
        g_live = this;
    }
    // The host is going: the queue is closed to other threads, then everything is forgotten.
    ~State() {
        Host::MainThreadQueue::RemoveLane(lane);
        {
            std::lock_guard lock(g_SDKActionLock);
            g_live = nullptr;
        }
        Forget();
    }

    // Adapters, context, root, then queued actions.
    void Forget() {
        m_Instances.reset();
        m_Context.reset();
        root.Reset();
        std::lock_guard lock(g_SDKActionLock);
        m_SDKActionQueue.clear();
    }

    Host::Ref<Host::GameObject> root;
    std::optional<std::vector<std::shared_ptr<SDKBase>>> m_Instances;
    std::shared_ptr<ISDKContext> m_Context;
    std::deque<SDKAction> m_SDKActionQueue;  // guarded by g_SDKActionLock
    // The queue's lane of the host's queue: drained at the frame's start with the other queues.
    Host::MainThreadQueue::LaneId lane = 0;
};
Host::EngineLocal<State> g_state;

void StepAdapters(State& s) {
    if (s.m_Instances)
        for (std::size_t i = 0; i < s.m_Instances->size(); ++i)
            if (const std::shared_ptr<SDKBase> sdk = (*s.m_Instances)[i]) sdk->Update();
}

void RunActions(State& s) {
    std::lock_guard lock(g_SDKActionLock);
    while (!s.m_SDKActionQueue.empty()) {
        SDKAction action = std::move(s.m_SDKActionQueue.front());
        s.m_SDKActionQueue.pop_front();
        action.Run();
    }
}

// The lane: the queue is the root's to run, as it always was, so nothing runs before Init made it.
void DrainActions() {
    State* s = g_state.Peek();
    if (s && s->root) RunActions(*s);
}

void CreateRoot(State& s) {
    if (s.root) return;
    Host::World* world = Host::World::Current();
    if (!world) return;
    Host::GameObject* go = world->CreateGameObject("SDKRoot");
    s.root = go;
    go->AddComponent<SDKBehaviour>();
    world->DontDestroyOnLoad(go);
}
}  // namespace

bool SDKManager::Register(std::shared_ptr<SDKBase> baseSDK) {
    HOST_MAIN_THREAD_ONLY("SDKManager::Register");
    if (!baseSDK) return false;
    State* s = g_state.Get();
    if (!s) return false;
    D::Log("Register SDK: [" + baseSDK->Name() + "]");
    if (!s->m_Instances) s->m_Instances.emplace();
    auto& list = *s->m_Instances;
    if (std::find(list.begin(), list.end(), baseSDK) != list.end()) {
        D::Error("SDK instance: [" + baseSDK->Name() + "] already registered");
        return false;
    }
    list.push_back(std::move(baseSDK));
    return true;
}

bool SDKManager::Unregister(const SDKBase* baseSDK) {
    HOST_MAIN_THREAD_ONLY("SDKManager::Unregister");
    State* s = g_state.Peek();
    if (!s || !s->m_Instances) return false;
    auto& list = *s->m_Instances;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == baseSDK; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

const std::shared_ptr<ISDKContext>& SDKManager::Context() {
    HOST_MAIN_THREAD_ONLY("SDKManager::Context");
    static const std::shared_ptr<ISDKContext> none;
    const State* s = g_state.Peek();
    return s ? s->m_Context : none;
}

void SDKManager::SetContext(std::shared_ptr<ISDKContext> value) {
    HOST_MAIN_THREAD_ONLY("SDKManager::SetContext");
    State* s = g_state.Get();
    if (!s || value == s->m_Context) return;
    s->m_Context = std::move(value);
    Trigger<ISDKContextChanged>([&](ISDKContextChanged& e) { e.OnContextChanged(s->m_Context); });
}

Host::GameObject* SDKManager::Root() {
    HOST_MAIN_THREAD_ONLY("SDKManager::Root");
    const State* s = g_state.Peek();
    return s ? s->root.Get() : nullptr;
}
void SDKManager::SetRoot(Host::GameObject* root) {
    HOST_MAIN_THREAD_ONLY("SDKManager::SetRoot");
    if (State* s = g_state.Get()) s->root = root;
}

void SDKManager::Init(std::shared_ptr<ISDKContext> context) {
    HOST_MAIN_THREAD_ONLY("SDKManager::Init");
    State* s = g_state.Get();
    if (!s) return;
    SetContext(std::move(context));
    CreateRoot(*s);
    if (!s->m_Instances) return;
    auto& list = *s->m_Instances;
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    // By index, and holding the adapter: one that registers or unregisters another from its Init
    // must not break the walk.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<SDKBase> sdk = list[i];
        D::Log("[SDKManager] Initialize SDK: " + sdk->TypeSimpleName());
        sdk->Init(s->m_Context);
    }
}

void SDKManager::Update() {
    HOST_MAIN_THREAD_ONLY("SDKManager::Update");
    State* s = g_state.Peek();
    if (!s) return;
    StepAdapters(*s);
    RunActions(*s);
}

void SDKManager::UpdateAdapters() {
    HOST_MAIN_THREAD_ONLY("SDKManager::UpdateAdapters");
    if (State* s = g_state.Peek()) StepAdapters(*s);
}

void SDKManager::RunOnMainThread(SDKAction action) {
    std::lock_guard lock(g_SDKActionLock);
    if (g_live) g_live->m_SDKActionQueue.push_back(std::move(action));
}

void SDKManager::OnApplicationFocus(bool isFocus) {
    HOST_MAIN_THREAD_ONLY("SDKManager::OnApplicationFocus");
    Trigger<IApplicationFocus>([&](IApplicationFocus& e) { e.OnApplicationFocus(isFocus); });
}

void SDKManager::OnApplicationPause(bool isPause) {
    HOST_MAIN_THREAD_ONLY("SDKManager::OnApplicationPause");
    Trigger<IApplicationPause>([&](IApplicationPause& e) { e.OnApplicationPause(isPause); });
}

void SDKManager::Release() {
    HOST_MAIN_THREAD_ONLY("SDKManager::Release");
    const auto* list = Instances();
    if (!list) return;
    const auto copy = *list;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (*it) (*it)->Release();
}

const std::vector<std::shared_ptr<SDKBase>>* SDKManager::Instances() {
    HOST_MAIN_THREAD_ONLY("SDKManager::Instances");
    const State* s = g_state.Peek();
    return s && s->m_Instances ? &*s->m_Instances : nullptr;
}

void SDKManager::Reset() {
    HOST_MAIN_THREAD_ONLY("SDKManager::Reset");
    if (State* s = g_state.Peek()) s->Forget();
}

void SDKManager::MakeState() {
    g_state.Get();
}

}  // namespace Qor
