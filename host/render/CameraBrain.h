// Host::CameraBrain: sits on the object of a real Camera and, while enabled, shows the live
// virtual camera through it: after the frame's LateUpdate phase it copies that camera's placement
// and lens into the Camera. Switching between virtual cameras is a cut. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class Camera;
class VirtualCamera;

class CameraBrain : public Behaviour {
public:
    ~CameraBrain() override;
    bool IsScript() const override { return false; }

    // The virtual camera shown last frame, or null.
    VirtualCamera* activeVirtualCamera() const;
    Camera* outputCamera() const;

protected:
    void Awake() override;

private:
    friend class CameraRig;
    HOST_REFLECTED;
    void Show(VirtualCamera* live);

    Ref<VirtualCamera> active_;
};

}  // namespace Host
