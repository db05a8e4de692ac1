// CameraZoomLimits: what the two zoom components share: the zoom input of a frame (scroll wheel
// without touches, the change of a two-finger spread while pinching), and the target size kept
// between its limits, where it sticks until enough opposite input has gathered, switching the
// camera to perspective at the smallest size. A base of scene components; main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class CameraZoomLimits : public Host::Behaviour {
public:
    // Set in the scene.
    float zoomSpeed = 0.5f;
    float zoomDamping = 0.1f;  // smooth time of the size, seconds
    float minZoomSize = 5;
    float maxZoomSize = 20;
    float unstickThreshold = 0.5f;
    float perspectiveFieldOfView = 60;  // degrees

    float TargetOrthographicSize() const { return targetOrthographicSize; }
    bool IsStuckAtMin() const { return isStuckAtMin; }
    bool IsStuckAtMax() const { return isStuckAtMax; }

protected:
    // Switches the driven camera to perspective (at perspectiveFieldOfView) or back to orthographic.
    virtual void SetPerspective(bool perspective) = 0;

    // This frame's zoom input: the scroll wheel with no touch; the spread of the first two touches
    // times `pinchFactor` while `pinching` with two or more.
    float ZoomInputDelta(bool pinching, float pinchFactor) const;
    // Adds `delta` to the target as the limits allow, then applies the limits.
    void ProcessZoom(float delta);
    // Holds the target within the limits, sticking on reaching one.
    void ApplyLimits();
    // The size one frame nearer the target (critically damped, the frame's delta time).
    float SmoothedSize(float current);

    float targetOrthographicSize = 0;
    float zoomVelocity = 0;
    bool isStuckAtMin = false;
    bool isStuckAtMax = false;
    float scrollAccumulator = 0;

private:
    HOST_REFLECTED;
};
