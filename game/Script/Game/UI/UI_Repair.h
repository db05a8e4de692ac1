// UI_Repair: a gate's repair panel, a scene object the gate hides at the start and shows while the
// hero stands in its zone. This form keeps the materials and unit the gate hands it and counts its
// drawings; the material rows and the repair button come with the repair screen. Main thread.
#pragma once

#include <vector>

#include "game/Script/Game/Resource/Resource.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class EventData;
class Unit;

class UI_Repair : public Host::Behaviour {
public:
    // The gate's materials, in the Building row's order.
    const std::vector<Resource>& Resources() const { return _resources; }
    void SetResources(std::vector<Resource> resources);
    ::Unit* Unit() const { return _unit.Get(); }
    void SetUnit(Host::Ref<::Unit> unit);
    // Draws the panel; the event data is not read.
    void InitUI(EventData* data = nullptr);
    int DrawCount() const { return _drawCount; }

private:
    static const Host::TypeRegistration reflection_;
    std::vector<Resource> _resources;
    Host::Ref<::Unit> _unit;
    int _drawCount = 0;
};
