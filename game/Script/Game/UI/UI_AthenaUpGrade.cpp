#include "game/Script/Game/UI/UI_AthenaUpGrade.h"

const Host::TypeRegistration UI_AthenaUpGrade::reflection_ =
    Host::RegisterType<UI_AthenaUpGrade>("UI_AthenaUpGrade").Base<Host::Behaviour>();

void UI_AthenaUpGrade::SetAthenaLevel(int level) {
    _athenaLevel = level;
}
