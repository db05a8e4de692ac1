#include "game/Script/Game/UI/UI_Repair.h"

#include <utility>

const Host::TypeRegistration UI_Repair::reflection_ =
    Host::RegisterType<UI_Repair>("UI_Repair").Base<Host::Behaviour>();

void UI_Repair::SetResources(std::vector<Resource> resources) {
    _resources = std::move(resources);
}

void UI_Repair::SetUnit(Host::Ref<::Unit> unit) {
    _unit = std::move(unit);
}

void UI_Repair::InitUI(EventData* /*data*/) {
    ++_drawCount;
}
