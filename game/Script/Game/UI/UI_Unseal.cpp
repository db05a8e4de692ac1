#include "game/Script/Game/UI/UI_Unseal.h"

#include <utility>

const Host::TypeRegistration UI_Unseal::reflection_ =
    Host::RegisterType<UI_Unseal>("UI_Unseal").Base<Host::Behaviour>();

void UI_Unseal::SetUnit(Host::Ref<::Unit> unit) {
    _unit = std::move(unit);
}
