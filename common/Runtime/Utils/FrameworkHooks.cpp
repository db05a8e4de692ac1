#include "common/Runtime/Utils/FrameworkHooks.h"

#include "common/Runtime/SDK/SDKManager.h"
#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "common/Runtime/Utils/CoroutineMgr.h"
#include "common/Runtime/Utils/ThreadMgr.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/LoadHooks.h"
#include "host/loop/Time.h"
#include "host/routine/MainThreadQueue.h"

namespace Qor {

namespace {
// Process-wide, as the load hooks are: the hook is declared once for every host to come.
bool g_declared = false;

// One engine's wiring: made at its start, dropped when it quits.
class Wiring {
public:
    explicit Wiring(Host::EngineContext& engine) : loop_(engine.loop()) {
        ThreadMgr::Init();
        TimerManager::Init();
        hooks_[0] = loop_.AddHook(Host::LoopPhase::Update, Host::HookOrder::Registries,
                                  [] { FrameUpdateRegistry::Update(Host::Time::DeltaTime()); });
        hooks_[1] = loop_.AddHook(Host::LoopPhase::LateUpdate, Host::HookOrder::Registries,
                                  [] { FrameUpdateRegistry::LateUpdate(Host::Time::DeltaTime()); });
        // A lane of the host's queue rather than a physics step: with the time scale at 0 no physics
        // step comes, and callbacks handed back by the framework's workers must not wait for one.
        lane_ = Host::MainThreadQueue::AddLane([] { ThreadMgr::FixedUpdate(); });
        CoroutineMgr::CreateHost();
    }
    ~Wiring() {
        for (Host::PlayerLoop::HookId hook : hooks_) loop_.RemoveHook(hook);
        Host::MainThreadQueue::RemoveLane(lane_);
    }
    Wiring(const Wiring&) = delete;
    Wiring& operator=(const Wiring&) = delete;

private:
    Host::PlayerLoop& loop_;
    Host::PlayerLoop::HookId hooks_[2] = {};
    Host::MainThreadQueue::LaneId lane_ = 0;
};
Host::EngineLocal<Wiring> g_wiring;
}  // namespace

void FrameworkHooks::Wire() {
    if (g_wiring.Peek()) return;
    // An engine drops its values at the quit in the order they were made. Made here first, the
    // framework's states go in the order they always have: routines, timers, the registry, the
    // threads (stopped and joined), the adapters; the wiring goes after them.
    CoroutineMgr::MakeState();
    TimerManager::MakeState();
    FrameUpdateRegistry::MakeState();
    ThreadMgr::MakeState();
    SDKManager::MakeState();
    g_wiring.Get();
}

void FrameworkHooks::Install() {
    if (!g_declared) {
        g_declared = true;
        Host::LoadHooks::Register(Host::LoadHookPhase::BeforeFirstScene, &Wire);
    }
    Wire();
}

bool FrameworkHooks::IsInstalled() {
    return g_wiring.Peek() != nullptr;
}

}  // namespace Qor
