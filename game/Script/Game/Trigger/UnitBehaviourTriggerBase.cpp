#include "game/Script/Game/Trigger/UnitBehaviourTriggerBase.h"

const Host::TypeRegistration UnitBehaviourTriggerBase::reflection_ =
    Host::RegisterType<UnitBehaviourTriggerBase>("UnitBehaviourTriggerBase")
        .Base<Host::Behaviour>()
        .Field("Mode", &UnitBehaviourTriggerBase::Mode)
        .Field("engrelEvent", &UnitBehaviourTriggerBase::engrelEvent)
        .Method("Reset", &UnitBehaviourTriggerBase::Reset);

void UnitBehaviourTriggerBase::Reset() {
    _isDisabled = false;
    OnReset();
}

void UnitBehaviourTriggerBase::FixedUpdate() {
    if (_isDisabled || !CheckAndTrigger()) return;
    engrelEvent.Invoke();
    OnFinish();
    if (Mode == Brask::GameEnum::TriggerMode::Once) _isDisabled = true;
}
