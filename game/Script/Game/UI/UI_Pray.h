// UI_Pray: the prayer view "Pray", opened by a prayer site when the hero walks into it. This form keeps the zone's
// unit; the prayer button comes with the small screens. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class UI_Pray : public Host::Behaviour {
public:
    // The zone's unit, set by the zone right after opening the view.
    ::Unit* Unit() const { return _unit.Get(); }
    void SetUnit(Host::Ref<::Unit> unit);

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<::Unit> _unit;
};
