// UICameraFOVSync: on a UI camera, keeps its field of view equal to the main camera's after every
// frame's updates. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"

class UICameraFOVSync : public Host::Behaviour {
public:
    // Set in the scene: the camera to copy from.
    Host::Ref<Host::Camera> mainCamera;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    HOST_REFLECTED;
    Host::Ref<Host::Camera> uiCamera;
};
