// CameraInertiaController: on a camera looking at the ground: one finger or the mouse drags the
// view so the ground stays under the pointer, a release glides on with damping, a pinch or the
// scroll wheel zooms the orthographic size, and zooming in past the smallest size switches to
// perspective. Acts after every frame's updates, allocation-free. Main thread.
#pragma once

#include "game/Script/Game/Camera/CameraZoomLimits.h"
#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"

class CameraInertiaController : public CameraZoomLimits {
public:
    enum class TouchState { None = 0, Dragging = 1, Pinching = 2 };

    // Set in the scene.
    float dragSpeedMultiplier = 1;
    float movementDamping = 0.95f;  // glide factor per frame after a release

    TouchState CurrentTouchState() const { return currentTouchState; }
    bool IsDragging() const { return isDragging; }
    // World displacement per frame of the glide.
    Host::Vector3 MoveVelocity() const { return moveVelocity; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void SetPerspective(bool perspective) override;

private:
    HOST_REFLECTED;
    void ReadInput();
    void StartDrag(Host::Vector3 at);
    // Where the camera's ray through a screen point meets the ground plane (y = 0).
    Host::Vector3 GroundPoint(Host::Vector3 screen) const;

    Host::Ref<Host::Camera> mainCamera;
    Host::Vector3 moveVelocity;
    float initialY = 0;
    bool isDragging = false;
    Host::Vector3 lastInputPosition;
    TouchState currentTouchState = TouchState::None;
};
HOST_ENUM_NAMES(CameraInertiaController::TouchState, None, Dragging, Pinching);
