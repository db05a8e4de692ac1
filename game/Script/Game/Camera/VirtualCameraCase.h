// VirtualCameraCase: one entry of the camera rig's registry, filled in the scene: a camera kind and
// the virtual camera that the rig switches on for that kind. Plain record; main thread.
#pragma once

#include "host/object/Object.h"
#include "host/render/CameraType.h"
#include "host/render/VirtualCamera.h"

struct VirtualCameraCase {
    Host::CameraType cameraType = Host::CameraType::Game;
    Host::Ref<Host::VirtualCamera> virtualCamera;

    Host::CameraType CameraType() const { return cameraType; }
    Host::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
    // Run by the rig when it registers the entry; an entry needs nothing more.
    void Initialise() {}
};
