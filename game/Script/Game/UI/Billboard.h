// Billboard: keeps its object turned the way the main camera looks. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class Billboard : public Host::Behaviour {
protected:
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
};
