// Host::VirtualCamera: a camera placement the rig computes for the real camera from a follow
// stage, an aim stage, a lens and a priority; the CameraBrain shows the live one. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Quaternion.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

struct LensSettings {
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    bool orthographic = false;
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.0f;
};

// A horizontal orbit angle in degrees, driven by an input in -1..1 at up to maxSpeed degrees per
// second and kept within -180..180.
struct OrbitalAxis {
    float value = 0.0f;
    float inputAxisValue = 0.0f;
    float maxSpeed = 300.0f;
};

// Follow stage: the follow target plus the follow offset, turned about world up by the orbital
// axis. Aim stage: look at the look-at target plus the tracked-object offset. Each frame after the
// LateUpdate phase the rig moves every enabled virtual camera to its placement and adds the shake
// its ImpulseListener hears; the live one is the highest priority (of equals, the one enabled last).
class VirtualCamera : public Behaviour {
public:
    ~VirtualCamera() override;
    bool IsScript() const override { return false; }

    int priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }
    Transform* follow() const { return follow_.Get(); }
    void SetFollow(Transform* t) { follow_.Reset(t); }
    Transform* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* t) { lookAt_.Reset(t); }

    const LensSettings& lens() const { return lens_; }
    LensSettings& lens() { return lens_; }
    void SetLens(LensSettings l) { lens_ = l; }
    // From the follow target to the camera, in world axes (before the orbit turns it).
    Vector3 followOffset() const { return followOffset_; }
    void SetFollowOffset(Vector3 v) { followOffset_ = v; }
    // Added to the look-at target's position to give the point aimed at.
    Vector3 trackedObjectOffset() const { return trackedObjectOffset_; }
    void SetTrackedObjectOffset(Vector3 v) { trackedObjectOffset_ = v; }
    OrbitalAxis& xAxis() { return xAxis_; }
    const OrbitalAxis& xAxis() const { return xAxis_; }

    // The placement computed last, shake included.
    Vector3 statePosition() const { return statePosition_; }
    Quaternion stateRotation() const { return stateRotation_; }

    // The enabled virtual camera of highest priority (of equals, the one enabled last), or null.
    static VirtualCamera* Live();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend class CameraRig;
    HOST_REFLECTED;
    void UpdateState(float dt);
    // The live one of `cameras`, as Live() chooses it.
    static VirtualCamera* LiveOf(const std::vector<VirtualCamera*>& cameras);

    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    LensSettings lens_;
    Vector3 followOffset_{0.0f, 0.0f, -10.0f};
    Vector3 trackedObjectOffset_;
    OrbitalAxis xAxis_;
    Vector3 statePosition_;
    Quaternion stateRotation_ = Quaternion::identity();
    std::uint64_t enabledSequence_ = 0;
};

}  // namespace Host
