// IDamageNumber: the floating number a hit unit shows from its damage template: the unit copies the
// template and starts the copy's number once. Main thread.
#pragma once

namespace Host {
class Transform;
}

class IDamageNumber {
public:
    virtual ~IDamageNumber() = default;
    // Starts one number for `damage` over `target` (the hit unit's transform).
    virtual void ShowNumber(float damage, Host::Transform* target) = 0;
};
