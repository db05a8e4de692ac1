/*
 * Drives the Camera on the same object from whichever virtual camera the rig hands to Show. Awake
 * makes sure the rig is there, and the rig's step then calls Show on each enabled brain.
 */
#include "host/render/CameraBrain.h"

#include "host/object/GameObject.h"
#include "host/render/Camera.h"
#include "host/render/CameraRig.h"
#include "host/render/VirtualCamera.h"

namespace Host {

const TypeRegistration CameraBrain::reflection_ =
    RegisterType<CameraBrain>("Host.CameraBrain").Base<Behaviour>().Module("Host");

CameraBrain::~CameraBrain() = default;

void CameraBrain::Awake() {
    CameraRig::Current();
}

VirtualCamera* CameraBrain::activeVirtualCamera() const {
    return active_.Get();
}

Camera* CameraBrain::outputCamera() const {
    return GetComponent<Camera>();
}

void CameraBrain::Show(VirtualCamera* live) {
    // Recorded before the early return, so activeVirtualCamera turns null when nothing is live,
    // while the Camera keeps its last placement and lens.
    active_.Reset(live);
    Camera* camera = outputCamera();
    if (!live || !camera) return;
    camera->transform()->SetPositionAndRotation(live->statePosition(), live->stateRotation());
    const LensSettings& lens = live->lens();
    camera->SetFieldOfView(lens.fieldOfView);
    camera->SetOrthographic(lens.orthographic);
    camera->SetOrthographicSize(lens.orthographicSize);
    camera->SetNearClipPlane(lens.nearClipPlane);
    camera->SetFarClipPlane(lens.farClipPlane);
}

}  // namespace Host
