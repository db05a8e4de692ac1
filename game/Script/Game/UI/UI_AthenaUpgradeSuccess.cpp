#include "game/Script/Game/UI/UI_AthenaUpgradeSuccess.h"

const Host::TypeRegistration UI_AthenaUpgradeSuccess::reflection_ =
    Host::RegisterType<UI_AthenaUpgradeSuccess>("UI_AthenaUpgradeSuccess").Base<Host::Behaviour>();

void UI_AthenaUpgradeSuccess::InitUI(int athenaLevel) {
    _athenaLevel = athenaLevel;
}
