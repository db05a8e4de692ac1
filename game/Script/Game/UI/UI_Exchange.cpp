#include "game/Script/Game/UI/UI_Exchange.h"

#include <utility>

const Host::TypeRegistration UI_Exchange::reflection_ =
    Host::RegisterType<UI_Exchange>("UI_Exchange").Base<Host::Behaviour>();

void UI_Exchange::InitializeExchange(ResourceId exchangeResourceId, ResourceId targetResourceId, int exchangeRatio,
                                     Host::Ref<::Unit> unit, int workshopType, bool autoSelectMaxAmount) {
    _exchangeResourceId = exchangeResourceId;
    _targetResourceId = targetResourceId;
    _exchangeRatio = exchangeRatio;
    _unit = std::move(unit);
    _workshopType = workshopType;
    _autoSelectMaxAmount = autoSelectMaxAmount;
}
