#include "game/Script/Game/Trigger/NoneTrigger.h"

const Host::TypeRegistration NoneTrigger::reflection_ =
    Host::RegisterType<NoneTrigger>("NoneTrigger").Base<UnitBehaviourTriggerBase>();
