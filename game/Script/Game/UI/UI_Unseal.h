// UI_Unseal: the gem seal view "Unseal", opened by the seal zone when the hero walks into it. This form keeps the
// zone's unit; the sockets and the battle button come with the gem sockets screen. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class UI_Unseal : public Host::Behaviour {
public:
    // The zone's unit, set by the zone right after opening the view.
    ::Unit* Unit() const { return _unit.Get(); }
    void SetUnit(Host::Ref<::Unit> unit);

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<::Unit> _unit;
};
