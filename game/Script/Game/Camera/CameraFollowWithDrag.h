// CameraFollowWithDrag: follows a target smoothly while two fingers dragging together shift the
// view within limits; one finger is left to the controls under it (the joystick), and a finger
// held alone before a second one lands does not start a drag. Let go, the shift springs back to
// the target. Acts after every frame's updates. Main thread.
#pragma once

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class CameraFollowWithDrag : public Host::Behaviour {
public:
    // Set in the scene.
    Host::Ref<Host::Transform> target;
    float followSmoothness = 0.1f;  // share of the remaining distance covered per frame
    float dragSpeed = 0.01f;        // world units per screen pixel
    Host::Vector2 xLimit{-10, 10};  // least and most drag offset on each axis
    Host::Vector2 zLimit{-10, 10};
    float returnSmoothness = 0.1f;  // share of the shift given back per frame once let go

    // The longest a first finger may be down alone, in seconds, for a second one to make a drag.
    static constexpr float kFingersTogether = 0.25f;

    Host::Vector3 DragOffset() const { return dragOffset; }
    bool IsDragging() const { return isDragging; }

protected:
    void LateUpdate() override;

private:
    HOST_REFLECTED;
    void ReadTouch();

    Host::Vector3 dragOffset;
    Host::Vector2 lastInputPosition;
    bool isDragging = false;
    // When the first of the fingers now down touched (unscaled seconds); below zero with none.
    float firstFingerAt = -1;
};
