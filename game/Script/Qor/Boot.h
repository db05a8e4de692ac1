// Boot: a scene component without behaviour: its start and per-frame steps do nothing. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class Boot : public Host::Behaviour {
protected:
    void Start() override;
    void Update() override;

private:
    HOST_REFLECTED;
};
