/*
 * Drives the orthographic size of a virtual camera's lens, or of a plain camera when there is no
 * virtual one. After each frame's updates the touch count sets or clears the pinch state, the
 * inherited input and limit steps move the target size, and the smoothed size is written back.
 * Reading, writing and the perspective switch look for the camera in the same order, so they act
 * on the same one.
 */
#include "game/Script/Game/Camera/CameraZoomController.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/CameraPatchNumbers.h"
#include "host/input/Input.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration CameraZoomController::reflection_ =
    Host::RegisterType<CameraZoomController>("CameraZoomController")
        .Base<CameraZoomLimits>()
        .Field("virtualCamera", &CameraZoomController::virtualCamera);

namespace {
// The pinch's spread, in pixels, to size units.
constexpr float kPinchFactor = 0.01f;
// What the size reads as with neither camera.
constexpr float kNoCameraSize = 10;
}  // namespace

void CameraZoomController::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::CameraZoomController_Awake);
    mainCamera = Host::Camera::main();
    Host::World* world = Host::World::Current();
    if (!mainCamera && world) mainCamera = world->FindObjectOfType<Host::Camera>();
    if (!virtualCamera && world) virtualCamera = world->FindObjectOfType<Host::VirtualCamera>();
    // The target is 0 until this line, which the limits would take for the smallest size and
    // answer with a switch to perspective.
    targetOrthographicSize = CurrentSize();
}

float CameraZoomController::CurrentSize() const {
    if (const Host::VirtualCamera* v = virtualCamera.Get()) return v->lens().orthographicSize;
    if (const Host::Camera* c = mainCamera.Get()) return c->orthographicSize();
    return kNoCameraSize;
}

void CameraZoomController::SetSize(float size) {
    if (Host::VirtualCamera* v = virtualCamera.Get())
        v->lens().orthographicSize = size;
    else if (Host::Camera* c = mainCamera.Get())
        c->SetOrthographicSize(size);
}

void CameraZoomController::SetPerspective(bool perspective) {
    if (Host::VirtualCamera* v = virtualCamera.Get()) {
        v->lens().orthographic = !perspective;
        if (perspective) v->lens().fieldOfView = perspectiveFieldOfView;
    } else if (Host::Camera* c = mainCamera.Get()) {
        c->SetOrthographic(!perspective);
        if (perspective) c->SetFieldOfView(perspectiveFieldOfView);
    }
}

void CameraZoomController::LateUpdate() {
    const int touches = Host::Input::touchCount();
    // Two touches start a pinch and only lifting every finger ends it. With one finger left the
    // state holds and the delta is 0.
    if (touches >= 2 && currentTouchState == TouchState::None) {
        currentTouchState = TouchState::Pinching;
        Qor::D::Log("🔒 锁定缩放模式");
    } else if (touches == 0 && currentTouchState == TouchState::Pinching) {
        currentTouchState = TouchState::None;
        Qor::D::Log("🔓 解锁操作状态");
    }
    // A single finger outside a pinch skips this step, but the size still eases towards the target
    // set earlier.
    if (currentTouchState == TouchState::Pinching || touches == 0)
        ProcessZoom(ZoomInputDelta(currentTouchState == TouchState::Pinching, kPinchFactor));
    // At a limit the size stays where it was when the limit was reached.
    if (!isStuckAtMin && !isStuckAtMax) SetSize(SmoothedSize(CurrentSize()));
}
