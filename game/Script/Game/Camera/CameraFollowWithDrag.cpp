#include "game/Script/Game/Camera/CameraFollowWithDrag.h"

#include "host/base/Mathf.h"
#include "host/base/Quaternion.h"
#include "host/input/Input.h"

const Host::TypeRegistration CameraFollowWithDrag::reflection_ =
    Host::RegisterType<CameraFollowWithDrag>("CameraFollowWithDrag")
        .Base<Host::Behaviour>()
        .Field("target", &CameraFollowWithDrag::target)
        .Field("followSmoothness", &CameraFollowWithDrag::followSmoothness)
        .Field("dragSpeed", &CameraFollowWithDrag::dragSpeed)
        .Field("xLimit", &CameraFollowWithDrag::xLimit)
        .Field("zLimit", &CameraFollowWithDrag::zLimit);

void CameraFollowWithDrag::ReadTouch() {
    // The first finger only; the mouse is not read.
    if (Host::Input::touchCount() == 0) return;
    const Host::Touch t = Host::Input::GetTouch(0);
    switch (t.phase) {
        case Host::TouchPhase::Began:
            isDragging = true;
            lastInputPosition = t.position;
            break;
        case Host::TouchPhase::Moved: {
            if (!isDragging) break;
            const Host::Vector2 d = t.position - lastInputPosition;
            const float yaw = transform()->eulerAngles().y;
            const Host::Vector3 shift = Host::Quaternion::Euler(0, yaw, 0) * Host::Vector3(-d.x, 0, -d.y) * dragSpeed;
            dragOffset.x = Host::Mathf::Clamp(dragOffset.x + shift.x, xLimit.x, xLimit.y);
            dragOffset.z = Host::Mathf::Clamp(dragOffset.z + shift.z, zLimit.x, zLimit.y);
            lastInputPosition = t.position;
            break;
        }
        case Host::TouchPhase::Ended:
        case Host::TouchPhase::Canceled: isDragging = false; break;
        case Host::TouchPhase::Stationary: break;
    }
}

void CameraFollowWithDrag::LateUpdate() {
    Host::Transform* followed = target.Get();
    if (!followed) return;
    const Host::Vector3 at = followed->position();
    ReadTouch();
    const Host::Vector3 goal(at.x + dragOffset.x, at.y, at.z + dragOffset.z);
    const Host::Vector3 p = transform()->position();
    transform()->SetPosition(p + (goal - p) * Host::Mathf::Clamp01(followSmoothness));
}
