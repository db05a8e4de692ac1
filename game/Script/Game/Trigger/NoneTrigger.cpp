/*
 * Invokes the callbacks straight from Start, outside the base's check, and then answers every
 * check with true, so callbacks must tolerate being run repeatedly.
 */
#include "game/Script/Game/Trigger/NoneTrigger.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Trigger/TriggerPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration NoneTrigger::reflection_ =
    Host::RegisterType<NoneTrigger>("NoneTrigger").Base<UnitBehaviourTriggerBase>();

void NoneTrigger::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NoneTrigger_Start);
    engrelEvent.Invoke();
}

bool NoneTrigger::CheckAndTrigger() {
    BRASK_PATCH_HOOK(PatchNo::NoneTrigger_CheckAndTrigger, bool);
    return true;
}
