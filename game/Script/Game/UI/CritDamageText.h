// CritDamageText: the floating number of a critical hit, "-" and the damage rounded to a whole
// number (as the normal one), on the copy's text. Made and destroyed by the unit that was hit. Main thread.
#pragma once

#include <string>

#include "host/object/Component.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class CritDamageText : public Host::Behaviour {
public:
    // Starts one number for `damage` over `target` (the hit unit's transform).
    void ShowCritDamage(float damage, Host::Transform* target);
    const std::string& Shown() const { return shown; }

private:
    static const Host::TypeRegistration reflection_;
    std::string shown;
};
