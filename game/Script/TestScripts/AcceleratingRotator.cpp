#include "game/Script/TestScripts/AcceleratingRotator.h"

#include "common/Runtime/Debug/D.h"
#include "host/base/Quaternion.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"

const Host::TypeRegistration AcceleratingRotator::reflection_ =
    Host::RegisterType<AcceleratingRotator>("AcceleratingRotator")
        .Base<Host::Behaviour>()
        .Field("rotationAxis", &AcceleratingRotator::rotationAxis)
        .Field("initialAngularVelocity", &AcceleratingRotator::initialAngularVelocity)
        .Field("finalAngularVelocity", &AcceleratingRotator::finalAngularVelocity)
        .Field("angularAcceleration", &AcceleratingRotator::angularAcceleration)
        .Field("stopDuration", &AcceleratingRotator::stopDuration);

namespace {
// -1, or 1 (zero counts as positive).
int SignOf(float v) {
    return v < 0 ? -1 : 1;
}
}  // namespace

void AcceleratingRotator::Start() {
    if (angularAcceleration == 0.0f ||
        SignOf(finalAngularVelocity - initialAngularVelocity) == SignOf(angularAcceleration)) {
        StartCoroutine(Rotate());
        return;
    }
    Qor::D::Error("角加速度(Angular Acceleration)的方向设置错误！它永远无法让速度从初始值到达最终值。协程已停止。");
}

Host::Routine AcceleratingRotator::Rotate() {
    while (true) {
        float speed = initialAngularVelocity;
        const bool speedingUp = initialAngularVelocity < finalAngularVelocity;
        auto shortOfFinal = [&] { return speedingUp ? speed < finalAngularVelocity : speed > finalAngularVelocity; };
        while (shortOfFinal()) {
            const float dt = Host::Time::DeltaTime();
            const Host::Vector3 axis =
                rotationAxis == Host::Vector3(0, 0, 0) ? rotationAxis : rotationAxis.Normalized();
            if (!(axis == Host::Vector3(0, 0, 0)))
                transform()->SetRotation(Host::Quaternion::AngleAxis(speed * dt, axis) * transform()->rotation());
            speed += angularAcceleration * dt;
            co_yield nullptr;
        }
        co_yield Host::WaitForSeconds(stopDuration);
    }
}
