// UI_WorkshopLevelUp: the tool or weapon workshop's upgrade view ("ToolUpgrade", "WeaponUpgrade"),
// opened by the workshop zone while the hero stands in it. This form keeps the workshop's unit and
// kind; its costs and level-up button come with the workshop level-up screens. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class UI_WorkshopLevelUp : public Host::Behaviour {
public:
    // Called by the zone right after opening the view; `workshopType` is a WorkshopType value.
    void Init(Host::Ref<::Unit> unit, int workshopType);
    ::Unit* Unit() const { return _unit.Get(); }
    int WorkshopType() const { return _workshopType; }

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<::Unit> _unit;
    int _workshopType = 0;
};
