#include "game/Script/Game/UI/UI_WorkshopLevelUp.h"

#include <utility>

const Host::TypeRegistration UI_WorkshopLevelUp::reflection_ =
    Host::RegisterType<UI_WorkshopLevelUp>("UI_WorkshopLevelUp").Base<Host::Behaviour>();

void UI_WorkshopLevelUp::Init(Host::Ref<::Unit> unit, int workshopType) {
    _unit = std::move(unit);
    _workshopType = workshopType;
}
