// CameraZoomController: the zoom of CameraInertiaController without dragging, for a virtual
// camera's lens (or a plain camera when none is set): a pinch or the scroll wheel zooms the
// orthographic size within limits, switching to perspective at the smallest. While two fingers
// pinch, the zoom holds the input (IsInputLocked). Acts after every frame's updates. Main thread.
#pragma once

#include "game/Script/Game/Camera/CameraZoomLimits.h"
#include "host/base/EnumNames.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"
#include "host/render/VirtualCamera.h"

class CameraZoomController : public CameraZoomLimits {
public:
    enum class TouchState { None = 0, Pinching = 1 };

    // Set in the scene (the first virtual camera found when not).
    Host::Ref<Host::VirtualCamera> virtualCamera;

    bool IsInputLocked() const { return currentTouchState == TouchState::Pinching; }
    // The size the zoom works on now (10 with neither camera).
    float CurrentSize() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void SetPerspective(bool perspective) override;

private:
    HOST_REFLECTED;
    void SetSize(float size);

    Host::Ref<Host::Camera> mainCamera;
    TouchState currentTouchState = TouchState::None;
};
HOST_ENUM_NAMES(CameraZoomController::TouchState, None, Pinching);
