// CameraBoundsController: holds its object inside a rectangle of the ground plane after every
// frame's updates (x and z; the height is left alone). Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class CameraBoundsController : public Host::Behaviour {
public:
    // Set in the scene.
    float minX = -20;
    float maxX = 20;
    float minZ = -20;
    float maxZ = 20;

protected:
    void LateUpdate() override;

private:
    HOST_REFLECTED;
};
