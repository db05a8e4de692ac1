// UI_Exchange: the forge's exchange view "Forge", opened by the exchange workshop zone while the
// hero stands in it. This form keeps what the zone binds it to; the amount choice and the
// confirmation come with the exchange screen. Main thread.
#pragma once

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class UI_Exchange : public Host::Behaviour {
public:
    using ResourceId = Brask::GameEnum::ResourceId;

    // Binds the view: `exchangeRatio` source units make one target unit; `workshopType` is a
    // WorkshopType value.
    void InitializeExchange(ResourceId exchangeResourceId, ResourceId targetResourceId, int exchangeRatio,
                            Host::Ref<::Unit> unit, int workshopType, bool autoSelectMaxAmount);

    ResourceId ExchangeResourceId() const { return _exchangeResourceId; }
    ResourceId TargetResourceId() const { return _targetResourceId; }
    int ExchangeRatio() const { return _exchangeRatio; }
    ::Unit* Unit() const { return _unit.Get(); }
    int WorkshopType() const { return _workshopType; }
    bool AutoSelectMaxAmount() const { return _autoSelectMaxAmount; }

private:
    static const Host::TypeRegistration reflection_;
    ResourceId _exchangeResourceId = ResourceId::None;
    ResourceId _targetResourceId = ResourceId::None;
    int _exchangeRatio = 0;
    Host::Ref<::Unit> _unit;
    int _workshopType = 0;
    bool _autoSelectMaxAmount = false;
};
