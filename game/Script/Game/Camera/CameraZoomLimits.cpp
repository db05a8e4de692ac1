/*
 * Turns scroll or pinch input into a target orthographic size that sticks at either limit. Input
 * adds to the target directly between the limits; at a limit it gathers in scrollAccumulator until
 * it passes unstickThreshold. Reaching the smallest size switches the camera to perspective
 * through the derived class, and leaving it switches back.
 */
#include "game/Script/Game/Camera/CameraZoomLimits.h"

#include <cmath>

#include "host/base/SmoothDamp.h"
#include "host/input/Input.h"
#include "host/loop/Time.h"

const Host::TypeRegistration CameraZoomLimits::reflection_ =
    Host::RegisterType<CameraZoomLimits>("CameraZoomLimits")
        .Base<Host::Behaviour>()
        .Field("zoomSpeed", &CameraZoomLimits::zoomSpeed)
        .Field("zoomDamping", &CameraZoomLimits::zoomDamping)
        .Field("minZoomSize", &CameraZoomLimits::minZoomSize)
        .Field("maxZoomSize", &CameraZoomLimits::maxZoomSize)
        .Field("unstickThreshold", &CameraZoomLimits::unstickThreshold)
        .Field("perspectiveFieldOfView", &CameraZoomLimits::perspectiveFieldOfView);

namespace {
// Scroll-axis readings at or below this are noise.
constexpr float kScrollDeadZone = 0.01f;
// Deltas at or below this change nothing.
constexpr float kDeltaDeadZone = 0.001f;

// The earlier positions come from each touch's own delta, so no spread has to be stored between
// frames.
float PreviousDistance(const Host::Touch& a, const Host::Touch& b) {
    return Host::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
}
}  // namespace

float CameraZoomLimits::ZoomInputDelta(bool pinching, float pinchFactor) const {
    const int touches = Host::Input::touchCount();
    float delta = 0;
    if (touches == 0) {
        // With zoomSpeed 0.5, an axis reading of 0.1 gives 0.1 × 0.5 × -10 = -0.5, a smaller size.
        const float axis = Host::Input::GetAxis("Mouse ScrollWheel");
        // Scrolling up zooms in.
        if (std::fabs(axis) > kScrollDeadZone) delta = axis * zoomSpeed * -10.0f;
    } else if (touches >= 2 && pinching) {
        // Fingers moving from 200 to 300 pixels apart give (200 - 300) × 0.5 × 0.01 = -0.5 at
        // zoomSpeed 0.5 and pinchFactor 0.01.
        const Host::Touch a = Host::Input::GetTouch(0), b = Host::Input::GetTouch(1);
        // Spreading the fingers zooms in.
        delta += (PreviousDistance(a, b) - Host::Vector2::Distance(a.position, b.position)) * zoomSpeed * pinchFactor;
    }
    return delta;
}

void CameraZoomLimits::ProcessZoom(float delta) {
    if (!isStuckAtMin) {
        if (isStuckAtMax) {
            if (delta < 0) {
                // Only input away from the limit is gathered; input towards it is ignored and
                // takes nothing off the sum.
                scrollAccumulator += -delta;
                if (scrollAccumulator > unstickThreshold) {
                    isStuckAtMax = false;
                    targetOrthographicSize += delta;
                    scrollAccumulator = 0;
                }
            }
        } else if (std::fabs(delta) > kDeltaDeadZone) {
            targetOrthographicSize += delta;
        }
    } else if (delta > 0) {
        scrollAccumulator += delta;
        if (scrollAccumulator > unstickThreshold) {
            isStuckAtMin = false;
            SetPerspective(false);
            // The whole gathered amount is applied: from size 5 with threshold 0.5, two deltas of
            // 0.3 gather 0.6 and move the target to 5.6.
            targetOrthographicSize += scrollAccumulator;
            scrollAccumulator = 0;
        }
    }
    ApplyLimits();
}

void CameraZoomLimits::ApplyLimits() {
    if (targetOrthographicSize <= minZoomSize) {
        targetOrthographicSize = minZoomSize;
        // The flag makes this run once on arrival. Repeating it each frame would clear the
        // gathered input, and the limit could never be left.
        if (!isStuckAtMin) {
            isStuckAtMin = true;
            scrollAccumulator = 0;
            SetPerspective(true);
        }
    } else if (targetOrthographicSize >= maxZoomSize) {
        targetOrthographicSize = maxZoomSize;
        if (!isStuckAtMax) {
            isStuckAtMax = true;
            scrollAccumulator = 0;
        }
    }
}

// SmoothDamp keeps its speed in zoomVelocity from call to call, so this is meant to run at most
// once a frame.
float CameraZoomLimits::SmoothedSize(float current) {
    return Host::Mathf::SmoothDamp(current, targetOrthographicSize, zoomVelocity, zoomDamping, Host::Time::DeltaTime());
}
