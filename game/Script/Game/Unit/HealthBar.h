// HealthBar: the bar over a unit. Shows a change of the unit's health: its root and slider come
// on, the slider takes the maximum and the value, and the value shown is remembered, so a second
// call for one change shows nothing. Main thread.
#pragma once

#include <optional>

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Slider.h"

class Unit;

class HealthBar : public Host::Behaviour {
public:
    // Set per scene object.
    Host::Ref<Host::GameObject> root;
    Host::Ref<Host::Slider> healthSlider;

    // Redraws from the unit's attribute when its health differs from the last value shown.
    void ChangeHp();
    // The health last shown; none before the first.
    std::optional<float> LastHealth() const { return lastHealth; }

protected:
    void Start() override;

private:
    static const Host::TypeRegistration reflection_;
    Unit* FindUnit();

    Host::Ref<Unit> unit;
    std::optional<float> lastHealth;
};
