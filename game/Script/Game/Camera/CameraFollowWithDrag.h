// CameraFollowWithDrag: follows a target smoothly while one finger shifts the view within limits;
// the shift stays until dragged back. Acts after every frame's updates. Main thread.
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

    Host::Vector3 DragOffset() const { return dragOffset; }

protected:
    void LateUpdate() override;

private:
    HOST_REFLECTED;
    void ReadTouch();

    Host::Vector3 dragOffset;
    Host::Vector2 lastInputPosition;
    bool isDragging = false;
};
