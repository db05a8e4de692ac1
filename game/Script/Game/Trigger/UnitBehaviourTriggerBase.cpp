/*
 * Polls a derived class's condition on each physics step and fires when it returns true: first the
 * bound event, then OnFinish. In Once mode the _isDisabled flag then stops the polling until Reset
 * clears it and calls OnReset.
 */
#include "game/Script/Game/Trigger/UnitBehaviourTriggerBase.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Trigger/TriggerPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UnitBehaviourTriggerBase::reflection_ =
    Host::RegisterType<UnitBehaviourTriggerBase>("UnitBehaviourTriggerBase")
        .Base<Host::Behaviour>()
        .Field("Mode", &UnitBehaviourTriggerBase::Mode)
        .Field("engrelEvent", &UnitBehaviourTriggerBase::engrelEvent)
        .Method("Reset", &UnitBehaviourTriggerBase::Reset);

void UnitBehaviourTriggerBase::Reset() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UnitBehaviourTriggerBase_Reset);
    _isDisabled = false;
    OnReset();
}

void UnitBehaviourTriggerBase::FixedUpdate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UnitBehaviourTriggerBase_FixedUpdate);
    // The flag is tested first, so a disabled trigger does not evaluate its condition at all.
    if (_isDisabled || !CheckAndTrigger()) return;
    engrelEvent.Invoke();
    OnFinish();
    // Set after the callbacks, so in Once mode a Reset called from one of them does not keep the
    // trigger armed.
    if (Mode == Brask::GameEnum::TriggerMode::Once) _isDisabled = true;
}
