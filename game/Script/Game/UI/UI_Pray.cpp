#include "game/Script/Game/UI/UI_Pray.h"

#include <utility>

const Host::TypeRegistration UI_Pray::reflection_ = Host::RegisterType<UI_Pray>("UI_Pray").Base<Host::Behaviour>();

void UI_Pray::SetUnit(Host::Ref<::Unit> unit) {
    _unit = std::move(unit);
}
