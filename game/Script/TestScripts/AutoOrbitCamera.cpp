#include "game/Script/TestScripts/AutoOrbitCamera.h"

#include "common/Runtime/Debug/D.h"
#include "host/object/GameObject.h"

const Host::TypeRegistration AutoOrbitCamera::reflection_ =
    Host::RegisterType<AutoOrbitCamera>("AutoOrbitCamera")
        .Base<Host::Behaviour>()
        .Field("orbitInputSpeedX", &AutoOrbitCamera::orbitInputSpeedX);

void AutoOrbitCamera::Start() {
    vcam = gameObject()->GetComponent<Host::VirtualCamera>();
    if (!Host::IsAlive(vcam)) {
        Qor::D::Error(
            "AutoOrbitCamera: 未在此虚拟摄像机上找到 CinemachineOrbitalTransposer！请确保虚拟摄像机的 Body 设置为 "
            "Orbital "
            "Transposer。");
        SetEnabled(false);
    }
}

void AutoOrbitCamera::LateUpdate() {
    if (Host::IsAlive(vcam)) vcam->xAxis().inputAxisValue = orbitInputSpeedX;
}
