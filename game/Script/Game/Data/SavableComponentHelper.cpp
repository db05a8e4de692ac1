/*
 * Turns a bulk load or save into one task per savable component, joined into a single task the
 * caller may await or drop. The async operations let a hot-fix patch run first, then pass a member
 * function pointer to a shared walk over the current world. The void forms start the async ones
 * and let the task go, while the delayed form goes through SavableComponentHelperManager, which
 * comes back to the async load.
 */
#include "game/Script/Game/Data/SavableComponentHelper.h"

#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/DataPatchNumbers.h"
#include "game/Script/Game/Data/SavableComponent.h"
#include "game/Script/Game/Data/SavableComponentHelperManager.h"
#include "host/object/World.h"
#include "host/routine/WhenAll.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {

// True when a loaded patch ran in place of the operation (the hook of an operation whose result
// is a task).
bool Patched(int number) {
    return Brask::HotFix::PatchHook::Active() && Brask::HotFix::PatchHook::CallVoid(number);
}

Host::Task<> Done() {
    co_return;
}

// Starts `op` on every savable component in memory; completes when all have.
Host::Task<> ForAll(Host::Task<> (SavableComponent::*op)()) {
    Host::World* world = Host::World::Current();
    // No world means nothing to walk, so the caller gets a finished task.
    if (!world) return Done();
    // A component's load may destroy others: hold them by handle.
    std::vector<Host::Ref<SavableComponent>> components;
    for (SavableComponent* c : world->FindObjectsOfType<SavableComponent>(true)) components.emplace_back(c);
    std::vector<Host::Task<>> tasks;
    // Each handle is resolved just before its call. If A, B and C were found and loading A
    // destroys B, then B reads as null and only A and C add tasks.
    for (const Host::Ref<SavableComponent>& c : components)
        if (SavableComponent* live = c.Get()) tasks.push_back((live->*op)());
    return Host::WhenAll(std::move(tasks));
}

}  // namespace

Host::Task<> SavableComponentHelper::InitializeAllSavableComponentsAsync() {
    if (Patched(PatchNo::SavableComponentHelper_InitializeAllSavableComponentsAsync)) return Done();
    return ForAll(&SavableComponent::ForceLoadAsync);
}

Host::Task<> SavableComponentHelper::SaveAllSavableComponentsAsync() {
    if (Patched(PatchNo::SavableComponentHelper_SaveAllSavableComponentsAsync)) return Done();
    return ForAll(&SavableComponent::ForceSaveAsync);
}

void SavableComponentHelper::InitializeAllSavableComponents() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentHelper_InitializeAllSavableComponents);
    InitializeAllSavableComponentsAsync().Forget();
}

void SavableComponentHelper::SaveAllSavableComponents() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentHelper_SaveAllSavableComponents);
    SaveAllSavableComponentsAsync().Forget();
}

void SavableComponentHelper::DelayedInitializeAll() {
    BRASK_PATCH_HOOK_VOID(PatchNo::SavableComponentHelper_DelayedInitializeAll);
    if (SavableComponentHelperManager* helper = SavableComponentHelperManager::Instance())
        helper->StartDelayedInitialize();
}
