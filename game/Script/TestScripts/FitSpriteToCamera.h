// FitSpriteToCamera: after every frame scales its sprite to the camera's view: to fill it
// (cropping) with `cover`, else to fit inside it. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"

class FitSpriteToCamera : public Host::Behaviour {
public:
    Host::Ref<Host::Camera> cam;  // the main camera when not set
    bool cover = true;
    HOST_REFLECTED;

protected:
    void LateUpdate() override;
};
