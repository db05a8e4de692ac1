// AutoOrbitCamera: keeps a virtual camera circling its target by feeding a steady input to its
// horizontal orbit axis after every frame. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/VirtualCamera.h"

class AutoOrbitCamera : public Host::Behaviour {
public:
    float orbitInputSpeedX = 0.1f;  // the axis input, -1 to 1
    HOST_REFLECTED;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // The camera on the same object; its orbital axis is the body that turns it.
    Host::Ref<Host::VirtualCamera> vcam;
};
