#include "game/Script/Game/Camera/CameraInertiaController.h"

#include <cmath>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/CameraPatchNumbers.h"
#include "host/input/Input.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration CameraInertiaController::reflection_ =
    Host::RegisterType<CameraInertiaController>("CameraInertiaController")
        .Base<CameraZoomLimits>()
        .Field("dragSpeedMultiplier", &CameraInertiaController::dragSpeedMultiplier)
        .Field("movementDamping", &CameraInertiaController::movementDamping);

namespace {
// A glide slower than this per frame stops.
constexpr float kGlideStop = 0.001f;
// The pinch's spread, in pixels, to size units.
constexpr float kPinchFactor = 0.1f;
}  // namespace

void CameraInertiaController::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::CameraInertiaController_Awake);
    mainCamera = GetComponent<Host::Camera>();
    if (Host::Camera* c = mainCamera.Get()) targetOrthographicSize = c->orthographicSize();
    initialY = transform()->position().y;
}

void CameraInertiaController::SetPerspective(bool perspective) {
    Host::Camera* c = mainCamera.Get();
    if (!c) return;
    c->SetOrthographic(!perspective);
    if (perspective) c->SetFieldOfView(perspectiveFieldOfView);
}

void CameraInertiaController::StartDrag(Host::Vector3 at) {
    isDragging = true;
    moveVelocity = Host::Vector3();
    lastInputPosition = at;
}

void CameraInertiaController::ReadInput() {
    const int touches = Host::Input::touchCount();
    if (touches == 0) {
        currentTouchState = TouchState::None;
        if (Host::Input::GetMouseButtonDown(0)) StartDrag(Host::Input::mousePosition());
        if (Host::Input::GetMouseButtonUp(0)) isDragging = false;
    } else if (touches == 1) {
        const Host::Touch t = Host::Input::GetTouch(0);
        if (currentTouchState == TouchState::None && t.phase == Host::TouchPhase::Began)
            currentTouchState = TouchState::Dragging;
        if (currentTouchState == TouchState::Dragging) {
            if (t.phase == Host::TouchPhase::Began) StartDrag({t.position.x, t.position.y, 0});
            if (t.phase == Host::TouchPhase::Ended || t.phase == Host::TouchPhase::Canceled) {
                isDragging = false;
                currentTouchState = TouchState::None;
            }
        }
    } else if (currentTouchState != TouchState::Pinching) {
        currentTouchState = TouchState::Pinching;
        isDragging = false;
    }
    if (currentTouchState != TouchState::Dragging)
        ProcessZoom(ZoomInputDelta(currentTouchState == TouchState::Pinching, kPinchFactor));
    else
        ApplyLimits();
}

Host::Vector3 CameraInertiaController::GroundPoint(Host::Vector3 screen) const {
    const Host::Ray ray = mainCamera->ScreenPointToRay(screen);
    if (std::fabs(ray.direction.y) < 1e-6f) return ray.origin;
    const float distance = -ray.origin.y / ray.direction.y;
    return ray.origin + ray.direction * distance;
}

void CameraInertiaController::LateUpdate() {
    Host::Camera* camera = mainCamera.Get();
    if (!camera) return;
    ReadInput();

    Host::Transform* t = transform();
    if (isDragging) {
        Host::Vector3 pointer;
        if (Host::Input::touchCount() == 0) {
            pointer = Host::Input::mousePosition();
        } else {
            const Host::Vector2 p = Host::Input::GetTouch(0).position;
            pointer = {p.x, p.y, 0};
        }
        const Host::Vector3 moved = (GroundPoint(pointer) - GroundPoint(lastInputPosition)) * dragSpeedMultiplier;
        t->SetPosition(t->position() - moved);
        moveVelocity = moved;
        lastInputPosition = pointer;
    } else if (moveVelocity.Magnitude() > kGlideStop) {
        t->SetPosition(t->position() - moveVelocity);
        moveVelocity = moveVelocity * movementDamping;
    } else {
        moveVelocity = Host::Vector3();
    }

    camera->SetOrthographicSize(SmoothedSize(camera->orthographicSize()));
    Host::Vector3 p = t->position();
    p.y = initialY;
    t->SetPosition(p);
}
