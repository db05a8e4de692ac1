// ResourceFlyAction: flies its own object from a start point to a target over a set time, chasing
// a moving target and lifting the path by a height curve when it has one, and reports the arrival
// through a callback. Scenes and templates start it with StartFlying. Main thread; it moves on
// the physics steps.
#pragma once

#include <functional>

#include "host/anim/AnimationCurve.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class ResourceFlyAction : public Host::Behaviour {
public:
    // Called with the flying object when it arrives (or is stopped).
    using OnReachTarget = std::function<void(Host::GameObject*)>;

    // Flies from `from` to `to`, re-reading `to` every step while targetIsMoving.
    void StartFlying(Host::Transform* from, Host::Transform* to);
    // Flies between two points; a start or target transform already set wins over its point.
    void StartFlying(const Host::Vector3& from, const Host::Vector3& to);
    // Ends the flight at once, as an arrival.
    void StopFlying();

    bool IsFlying() const { return isFlying; }
    float TotalDistance() const { return totalDistance; }

    // Tuning, set in the scene.
    Host::Ref<Host::Transform> startTrans;
    Host::Ref<Host::Transform> targetTrans;
    Host::Vector3 offVector;
    float flyTime = 1.0f;  // seconds
    bool useFixedTime = false;
    bool targetIsMoving = true;
    Host::AnimationCurve heightCurve;  // arc profile over the 0-1 flight time
    Host::AnimationCurve speedCurve;   // kept with the tuning; the flight does not read it
    Host::AnimationCurve radianCurve;  // factor on the arc profile over the 0-1 flight time
    OnReachTarget onReachTarget;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    void BeginFlight();
    void Arrive();

    Host::Vector3 startPos;
    Host::Vector3 targetPos;
    float currentTime = 0.0f;
    bool isFlying = false;
    float totalDistance = 0.0f;
    float sqrStoppingDistance = 0.01f;
    bool heightCurveHasValue = false;
    bool radianCurveHasValue = false;
};
