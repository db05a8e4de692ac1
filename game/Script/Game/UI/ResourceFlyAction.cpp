/*
 * Both StartFlying forms store their ends and pass to BeginFlight, which settles the start and
 * target points and resets the clock. FixedUpdate then places the object on the straight line
 * between them plus a curve-driven offset, until it is close enough for Arrive. StopFlying ends in
 * Arrive as well, so both endings snap to the target and call onReachTarget.
 */
#include "game/Script/Game/UI/ResourceFlyAction.h"

#include <algorithm>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration ResourceFlyAction::reflection_ =
    Host::RegisterType<ResourceFlyAction>("ResourceFlyAction")
        .Base<Host::Behaviour>()
        .Field("startTrans", &ResourceFlyAction::startTrans)
        .Field("targetTrans", &ResourceFlyAction::targetTrans)
        .Field("offVector", &ResourceFlyAction::offVector)
        .Field("flyTime", &ResourceFlyAction::flyTime)
        .Field("useFixedTime", &ResourceFlyAction::useFixedTime)
        .Field("targetIsMoving", &ResourceFlyAction::targetIsMoving)
        .Field("heightCurve", &ResourceFlyAction::heightCurve)
        .Field("speedCurve", &ResourceFlyAction::speedCurve)
        .Field("radianCurve", &ResourceFlyAction::radianCurve)
        .Method("StopFlying", &ResourceFlyAction::StopFlying);

void ResourceFlyAction::Start() {
    // Taken once here, so keys added to an empty curve later have no effect on the flight.
    heightCurveHasValue = heightCurve.length() > 0;
    radianCurveHasValue = radianCurve.length() > 0;
}

void ResourceFlyAction::StartFlying(Host::Transform* from, Host::Transform* to) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceFlyAction_StartFlying);
    startTrans = from;
    targetTrans = to;
    BeginFlight();
}

void ResourceFlyAction::StartFlying(const Host::Vector3& from, const Host::Vector3& to) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceFlyAction_StartFlying, from);
    startPos = from;
    targetPos = to;
    BeginFlight();
}

void ResourceFlyAction::BeginFlight() {
    if (Host::Transform* from = startTrans.Get()) startPos = from->position();
    if (Host::Transform* to = targetTrans.Get()) targetPos = to->position();
    transform()->SetPosition(startPos);
    // Starting again in mid-flight restarts the clock without reporting an arrival for the flight
    // given up.
    currentTime = 0.0f;
    isFlying = true;
    // Measured once at the start; a moving target does not update it.
    totalDistance = Host::Vector3::Distance(startPos, targetPos);
    sqrStoppingDistance = 0.1f * 0.1f;
}

void ResourceFlyAction::FixedUpdate() {
    if (!isFlying) return;
    // If the target object disappears, the flight goes on to its last known position.
    if (targetIsMoving)
        if (Host::Transform* to = targetTrans.Get()) targetPos = to->position();
    currentTime += useFixedTime ? Host::Time::FixedDeltaTime() : Host::Time::DeltaTime();
    // A flight time of zero or less counts as finished on the first step.
    const float t = flyTime > 0.0f ? std::clamp(currentTime / flyTime, 0.0f, 1.0f) : 1.0f;
    const float r = radianCurveHasValue ? radianCurve.Evaluate(t) : 1.0f;
    // With offVector (0, 2, 0), a height of 0.5 and a factor of 3, the lift is (0, 3, 0). Without
    // a height curve the radian curve has no effect.
    const Host::Vector3 offset = heightCurveHasValue ? offVector * (heightCurve.Evaluate(t) * r) : Host::Vector3();
    const Host::Vector3 at = startPos + (targetPos - startPos) * t + offset;
    transform()->SetPosition(at);
    // The lifted position is compared, so the height curve has to come back to about 0 at time 1
    // for the flight to end here.
    if ((at - targetPos).SqrMagnitude() <= sqrStoppingDistance) Arrive();
}

void ResourceFlyAction::StopFlying() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ResourceFlyAction_StopFlying);
    Arrive();
}

void ResourceFlyAction::Arrive() {
    // Cleared before the callback, which may therefore start the next flight on this object.
    isFlying = false;
    transform()->SetPosition(targetPos);
    if (onReachTarget) onReachTarget(gameObject());
}
