#include "common/Runtime/Utils/FrameworkHooks.h"

#include "common/Runtime/SDK/SDKManager.h"
#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Timer/TimerManager.h"
#include "common/Runtime/Utils/CoroutineMgr.h"
#include "common/Runtime/Utils/ThreadMgr.h"
#include "host/engine/Engine.h"
#include "host/loop/Application.h"
#include "host/loop/LoadHooks.h"
#include "host/loop/Time.h"

namespace Qor {

namespace {
bool g_declared = false;
bool g_hadEngine = false;
Host::Engine* g_wired = nullptr;

// Everything the framework keeps per engine goes with it, so that the next engine starts clean.
void TearDown() {
    CoroutineMgr::Reset();
    TimerManager::Reset();
    FrameUpdateRegistry::Reset();
    ThreadMgr::Shutdown();
    SDKManager::Reset();
    g_wired = nullptr;
}

void Wire() {
    Host::Engine* engine = Host::Engine::Current();
    if (!engine || g_wired == engine) return;
    // What the previous engine's objects left while they were destroyed goes too.
    if (g_hadEngine) TearDown();
    g_hadEngine = true;
    g_wired = engine;

    ThreadMgr::Init();
    TimerManager::Init();
    Host::PlayerLoop& loop = engine->loop();
    loop.AddHook(Host::LoopPhase::Update, Host::HookOrder::Registries,
                 [] { FrameUpdateRegistry::Update(Host::Time::DeltaTime()); });
    loop.AddHook(Host::LoopPhase::LateUpdate, Host::HookOrder::Registries,
                 [] { FrameUpdateRegistry::LateUpdate(Host::Time::DeltaTime()); });
    loop.AddHook(Host::LoopPhase::FixedStep, Host::HookOrder::FixedQueues, [] { ThreadMgr::FixedUpdate(); });
    CoroutineMgr::CreateHost();
    Host::Application::Quitting().Add([] { TearDown(); });
}
}  // namespace

void FrameworkHooks::Install() {
    if (!g_declared) {
        g_declared = true;
        Host::LoadHooks::Register(Host::LoadHookPhase::BeforeFirstScene, &Wire);
    }
    Wire();
}

bool FrameworkHooks::IsInstalled() {
    return g_wired != nullptr && g_wired == Host::Engine::Current();
}

}  // namespace Qor
