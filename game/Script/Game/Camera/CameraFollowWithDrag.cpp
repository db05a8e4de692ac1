#include "game/Script/Game/Camera/CameraFollowWithDrag.h"

#include "host/base/Mathf.h"
#include "host/base/Quaternion.h"
#include "host/input/Input.h"
#include "host/loop/Time.h"

const Host::TypeRegistration CameraFollowWithDrag::reflection_ =
    Host::RegisterType<CameraFollowWithDrag>("CameraFollowWithDrag")
        .Base<Host::Behaviour>()
        .Field("target", &CameraFollowWithDrag::target)
        .Field("followSmoothness", &CameraFollowWithDrag::followSmoothness)
        .Field("dragSpeed", &CameraFollowWithDrag::dragSpeed)
        .Field("xLimit", &CameraFollowWithDrag::xLimit)
        .Field("zLimit", &CameraFollowWithDrag::zLimit)
        .Field("returnSmoothness", &CameraFollowWithDrag::returnSmoothness);

namespace {
// A shift this small once let go is the target's own place again.
constexpr float kReturnStop = 0.001f;

bool Lifted(const Host::Touch& t) {
    return t.phase == Host::TouchPhase::Ended || t.phase == Host::TouchPhase::Canceled;
}
}  // namespace

void CameraFollowWithDrag::ReadTouch() {
    // The mouse is not read; the first finger's movement moves the view while a second is down.
    const int touches = Host::Input::touchCount();
    const float now = Host::Time::UnscaledTime();
    if (touches == 0) {
        firstFingerAt = -1;
    } else if (firstFingerAt < 0) {
        firstFingerAt = now;
    }
    const bool two = touches >= 2 && !Lifted(Host::Input::GetTouch(0)) && !Lifted(Host::Input::GetTouch(1));
    if (!two) {
        isDragging = false;
        return;
    }
    const Host::Vector2 at = Host::Input::GetTouch(0).position;
    if (!isDragging) {
        // Only fingers that land together drag: a held joystick finger and a tap beside it do not.
        if (now - firstFingerAt > kFingersTogether) return;
        isDragging = true;
        lastInputPosition = at;
        return;
    }
    const Host::Vector2 d = at - lastInputPosition;
    const float yaw = transform()->eulerAngles().y;
    const Host::Vector3 shift = Host::Quaternion::Euler(0, yaw, 0) * Host::Vector3(-d.x, 0, -d.y) * dragSpeed;
    dragOffset.x = Host::Mathf::Clamp(dragOffset.x + shift.x, xLimit.x, xLimit.y);
    dragOffset.z = Host::Mathf::Clamp(dragOffset.z + shift.z, zLimit.x, zLimit.y);
    lastInputPosition = at;
}

void CameraFollowWithDrag::LateUpdate() {
    Host::Transform* followed = target.Get();
    if (!followed) return;
    const Host::Vector3 at = followed->position();
    ReadTouch();
    if (!isDragging) {
        dragOffset = dragOffset * (1 - Host::Mathf::Clamp01(returnSmoothness));
        if (dragOffset.Magnitude() <= kReturnStop) dragOffset = Host::Vector3();
    }
    const Host::Vector3 goal(at.x + dragOffset.x, at.y, at.z + dragOffset.z);
    const Host::Vector3 p = transform()->position();
    transform()->SetPosition(p + (goal - p) * Host::Mathf::Clamp01(followSmoothness));
}
