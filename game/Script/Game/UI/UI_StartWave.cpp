#include "game/Script/Game/UI/UI_StartWave.h"

const Host::TypeRegistration UI_StartWave::reflection_ =
    Host::RegisterType<UI_StartWave>("UI_StartWave").Base<Host::Behaviour>();
