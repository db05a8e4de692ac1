/*
 * Keeps the helper in a per-host slot that two paths can fill: Instance(), which finds or builds
 * one on demand, and Awake(), by which a helper claims the slot itself. The delayed load runs as a
 * coroutine on the helper, while the quit, pause and focus callbacks go straight to the save-all
 * of SavableComponentHelper.
 */
#include "game/Script/Game/Data/SavableComponentHelperManager.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "game/Script/Game/Data/SavableComponentHelper.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/reflect/TypeRegistration.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

const Host::TypeRegistration kSavableComponentHelperManager =
    Host::RegisterType<SavableComponentHelperManager>("SavableComponentHelperManager").Base<Host::Behaviour>();

// The helper object of the running host.
struct HelperSlot {
    explicit HelperSlot(Host::EngineContext&) {}
    Host::Ref<SavableComponentHelperManager> instance;
};
Host::EngineLocal<HelperSlot> g_helper;

}  // namespace

SavableComponentHelperManager* SavableComponentHelperManager::Instance() {
    BRASK_PATCH_HOOK(PatchNo::SavableComponentHelperManager_Instance, SavableComponentHelperManager*);
    HelperSlot* slot = g_helper.Get();
    Host::World* world = Host::World::Current();
    if (!slot || !world) return nullptr;
    // The slot holds a handle, so a helper destroyed since the last call reads as empty and is
    // searched for again before a new one is made.
    if (!slot->instance) slot->instance = world->FindObjectOfType<SavableComponentHelperManager>();
    if (!slot->instance) {
        Host::GameObject* go = world->CreateGameObject("SavableComponentHelperManager");
        slot->instance = go->AddComponent<SavableComponentHelperManager>();
        world->DontDestroyOnLoad(go);
    }
    return slot->instance.Get();
}

void SavableComponentHelperManager::StartDelayedInitialize() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentHelperManager_StartDelayedInitialize);
    StartCoroutine(DelayedInitialize());
}

Host::Routine SavableComponentHelperManager::DelayedInitialize() {
    co_yield nullptr;
    SavableComponentHelper::InitializeAllSavableComponentsAsync().Forget();
}

void SavableComponentHelperManager::Awake() {
    HelperSlot* slot = g_helper.Get();
    if (!slot) return;
    // An empty slot is claimed, a slot already naming this component needs nothing, and a slot
    // naming another live helper makes this one go.
    if (!slot->instance) {
        slot->instance = this;
        gameObject()->world().DontDestroyOnLoad(gameObject());
    } else if (slot->instance.Get() != this) {
        gameObject()->world().Destroy(gameObject());
    }
}

void SavableComponentHelperManager::OnApplicationQuit() {
    SavableComponentHelper::SaveAllSavableComponentsAsync().Forget();
}

void SavableComponentHelperManager::OnApplicationPause(bool paused) {
    // Pause and focus loss each save on their own, so when both arrive the components are saved
    // twice. Resuming saves nothing.
    if (paused) SavableComponentHelper::SaveAllSavableComponentsAsync().Forget();
}

void SavableComponentHelperManager::OnApplicationFocus(bool focused) {
    if (!focused) SavableComponentHelper::SaveAllSavableComponentsAsync().Forget();
}
