/*
 * Watches for the moment a target stops being active by comparing its present state with the one
 * remembered from the last check. Awake hides the root object and OnFinish reveals it.
 */
#include "game/Script/Game/Trigger/TargetLostTrigger.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Trigger/TriggerPatchNumbers.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration TargetLostTrigger::reflection_ = Host::RegisterType<TargetLostTrigger>("TargetLostTrigger")
                                                                  .Base<UnitBehaviourTriggerBase>()
                                                                  .Field("target", &TargetLostTrigger::target)
                                                                  .Field("root", &TargetLostTrigger::root);

void TargetLostTrigger::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TargetLostTrigger_Awake);
    if (Host::GameObject* r = root.Get()) r->SetActive(false);
}

bool TargetLostTrigger::CheckAndTrigger() {
    BRASK_PATCH_HOOK(PatchNo::TargetLostTrigger_CheckAndTrigger, bool);
    Host::Transform* t = target.Get();
    // Tests the whole hierarchy, so switching off a parent of the target counts as losing it.
    const bool active = t && t->gameObject()->activeInHierarchy();
    // The remembered state starts as true, so a target that is missing or inactive from the outset
    // fires on the first check. Clearing it keeps later checks quiet until the target has been
    // active again.
    if (!active && _lastTargetActive) {
        _lastTargetActive = false;
        return true;
    }
    if (active && !_lastTargetActive) _lastTargetActive = true;
    return false;
}

void TargetLostTrigger::OnFinish() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TargetLostTrigger_OnFinish);
    if (Host::GameObject* r = root.Get()) r->SetActive(true);
}

void TargetLostTrigger::OnReset() {
    BRASK_PATCH_HOOK_VOID(PatchNo::TargetLostTrigger_OnReset);
    _lastTargetActive = true;
}
