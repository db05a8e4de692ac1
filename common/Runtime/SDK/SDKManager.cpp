#include "common/Runtime/SDK/SDKManager.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/SDK/SDKBehaviour.h"
#include "common/Runtime/SDK/SDKEvents.h"
#include "host/object/World.h"

namespace Qor {

namespace {
struct State {
    Host::Ref<Host::GameObject> root;
    std::optional<std::vector<std::shared_ptr<SDKBase>>> m_Instances;
    std::shared_ptr<ISDKContext> m_Context;
    // Held while queueing and for a whole drain; re-entrant so that an action may queue more.
    std::recursive_mutex m_SDKActionLock;
    std::deque<SDKAction> m_SDKActionQueue;
};
State& S() {
    static State state;
    return state;
}

void CreateRoot() {
    State& s = S();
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
    if (!baseSDK) return false;
    State& s = S();
    D::Log("Register SDK: [" + baseSDK->Name() + "]");
    if (!s.m_Instances) s.m_Instances.emplace();
    auto& list = *s.m_Instances;
    if (std::find(list.begin(), list.end(), baseSDK) != list.end()) {
        D::Error("SDK instance: [" + baseSDK->Name() + "] already registered");
        return false;
    }
    list.push_back(std::move(baseSDK));
    return true;
}

bool SDKManager::Unregister(const SDKBase* baseSDK) {
    State& s = S();
    if (!s.m_Instances) return false;
    auto& list = *s.m_Instances;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == baseSDK; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

const std::shared_ptr<ISDKContext>& SDKManager::Context() {
    return S().m_Context;
}

void SDKManager::SetContext(std::shared_ptr<ISDKContext> value) {
    State& s = S();
    if (value == s.m_Context) return;
    s.m_Context = std::move(value);
    Trigger<ISDKContextChanged>([&](ISDKContextChanged& e) { e.OnContextChanged(s.m_Context); });
}

Host::GameObject* SDKManager::Root() {
    return S().root.Get();
}
void SDKManager::SetRoot(Host::GameObject* root) {
    S().root = root;
}

void SDKManager::Init(std::shared_ptr<ISDKContext> context) {
    State& s = S();
    SetContext(std::move(context));
    CreateRoot();
    if (!s.m_Instances) return;
    auto& list = *s.m_Instances;
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    // By index, and holding the adapter: one that registers or unregisters another from its Init
    // must not break the walk.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<SDKBase> sdk = list[i];
        D::Log("[SDKManager] Initialize SDK: " + sdk->TypeSimpleName());
        sdk->Init(s.m_Context);
    }
}

void SDKManager::Update() {
    State& s = S();
    if (s.m_Instances)
        for (std::size_t i = 0; i < s.m_Instances->size(); ++i)
            if (const std::shared_ptr<SDKBase> sdk = (*s.m_Instances)[i]) sdk->Update();
    std::lock_guard lock(s.m_SDKActionLock);
    while (!s.m_SDKActionQueue.empty()) {
        SDKAction action = std::move(s.m_SDKActionQueue.front());
        s.m_SDKActionQueue.pop_front();
        action.Run();
    }
}

void SDKManager::RunOnMainThread(SDKAction action) {
    State& s = S();
    std::lock_guard lock(s.m_SDKActionLock);
    s.m_SDKActionQueue.push_back(std::move(action));
}

void SDKManager::OnApplicationFocus(bool isFocus) {
    Trigger<IApplicationFocus>([&](IApplicationFocus& e) { e.OnApplicationFocus(isFocus); });
}

void SDKManager::OnApplicationPause(bool isPause) {
    Trigger<IApplicationPause>([&](IApplicationPause& e) { e.OnApplicationPause(isPause); });
}

void SDKManager::Release() {
    State& s = S();
    if (!s.m_Instances) return;
    const auto copy = *s.m_Instances;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (*it) (*it)->Release();
}

const std::vector<std::shared_ptr<SDKBase>>* SDKManager::Instances() {
    const auto& list = S().m_Instances;
    return list ? &*list : nullptr;
}

void SDKManager::Reset() {
    State& s = S();
    s.m_Instances.reset();
    s.m_Context.reset();
    s.root.Reset();
    std::lock_guard lock(s.m_SDKActionLock);
    s.m_SDKActionQueue.clear();
}

}  // namespace Qor
