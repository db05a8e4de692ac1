#include "game/Script/Game/Camera/CameraBoundsController.h"

#include "host/base/Mathf.h"
#include "host/object/Transform.h"

const Host::TypeRegistration CameraBoundsController::reflection_ =
    Host::RegisterType<CameraBoundsController>("CameraBoundsController")
        .Base<Host::Behaviour>()
        .Field("minX", &CameraBoundsController::minX)
        .Field("maxX", &CameraBoundsController::maxX)
        .Field("minZ", &CameraBoundsController::minZ)
        .Field("maxZ", &CameraBoundsController::maxZ);

void CameraBoundsController::LateUpdate() {
    Host::Vector3 p = transform()->position();
    p.x = Host::Mathf::Clamp(p.x, minX, maxX);
    p.z = Host::Mathf::Clamp(p.z, minZ, maxZ);
    transform()->SetPosition(p);
}
