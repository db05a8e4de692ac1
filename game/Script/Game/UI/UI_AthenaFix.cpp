#include "game/Script/Game/UI/UI_AthenaFix.h"

const Host::TypeRegistration UI_AthenaFix::reflection_ =
    Host::RegisterType<UI_AthenaFix>("UI_AthenaFix").Base<Host::Behaviour>();

UI_AthenaFix::~UI_AthenaFix() = default;
