// DamageText_Scavenge: the floating number of a normal hit, "-" and the damage rounded half to
// even, on the copy's text. Made and destroyed by the unit that was hit. Main thread.
#pragma once

#include <string>

#include "host/object/Component.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class DamageText_Scavenge : public Host::Behaviour {
public:
    // Starts one number for `damage` over `target` (the hit unit's transform).
    void ShowDamage(float damage, Host::Transform* target);
    const std::string& Shown() const { return shown; }

    // "-" and `damage` rounded half to even, put on the first text at or below `on`; returns it.
    static std::string WriteNumber(Host::Component& on, float damage);

private:
    static const Host::TypeRegistration reflection_;
    std::string shown;
};
