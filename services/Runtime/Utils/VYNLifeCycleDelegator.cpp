#include "services/Runtime/Utils/VYNLifeCycleDelegator.h"

#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils {

namespace {
struct State {
    explicit State(Host::EngineContext& /*engine*/) {}
    Host::Ref<VYNLifeCycleDelegator> instance;
    bool isCreated = false;
};
Host::EngineLocal<State> g_state;
}  // namespace

void VYNLifeCycleDelegator::CheckInstance() {
    HOST_MAIN_THREAD_ONLY("VYNLifeCycleDelegator::CheckInstance");
    State* s = g_state.Get();
    if (!s || s->isCreated) return;
    try {
        Host::World* world = Host::World::Current();
        if (!world) throw std::logic_error("no world runs");
        if (Host::GameObject* found = world->Find(kObjectName))
            s->instance = found->GetComponent<VYNLifeCycleDelegator>();
        if (!s->instance.Get()) {
            Host::GameObject* go = world->CreateGameObject(kObjectName);
            world->DontDestroyOnLoad(go);
            s->instance = go->AddComponent<VYNLifeCycleDelegator>();
        }
        s->isCreated = true;
        if (LogUtil* log = LogUtil::I()) log->Log("VYNLifeCycleDelegator Instance Created!");
    } catch (...) {
        if (LogUtil* log = LogUtil::I())
            log->LogError(Host::Format("VYNLifeCycleDelegator Instance Created Failed,Error is {0}",
                                       Host::CaughtException::Current().message));
    }
}

VYNLifeCycleDelegator* VYNLifeCycleDelegator::Instance() {
    HOST_MAIN_THREAD_ONLY("VYNLifeCycleDelegator::Instance");
    const State* s = g_state.Peek();
    return s ? s->instance.Get() : nullptr;
}

bool VYNLifeCycleDelegator::IsCreated() {
    HOST_MAIN_THREAD_ONLY("VYNLifeCycleDelegator::IsCreated");
    const State* s = g_state.Peek();
    return s && s->isCreated;
}

void VYNLifeCycleDelegator::OnApplicationQuit() {
    if (!LogUtil::GetCollectLogEnable()) return;
    if (auto cache = LogCache::Instance()) cache->Flush();
}

}  // namespace Vyn::Utils
