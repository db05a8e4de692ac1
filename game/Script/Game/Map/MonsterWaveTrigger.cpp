#include "game/Script/Game/Map/MonsterWaveTrigger.h"

const Host::TypeRegistration MonsterWaveTrigger::reflection_ =
    Host::RegisterType<MonsterWaveTrigger>("MonsterWaveTrigger").Base<Host::Behaviour>();
