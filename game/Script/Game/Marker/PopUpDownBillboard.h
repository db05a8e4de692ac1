// PopUpDownBillboard: keeps a world-space marker turned the way the main camera looks and bobs it
// up and down about its resting local position. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class PopUpDownBillboard : public Host::Behaviour {
public:
    float floatCycle = 0.5f;   // seconds of one up-and-down cycle
    float floatRange = 0.01f;  // the largest offset, local units

protected:
    void Start() override;
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Vector3 originalLocalPosition;
};
