#include "game/Script/Game/Weapon/Bullet/PenetratingBullet.h"

#include "host/loop/Time.h"
#include "host/object/Transform.h"

const Host::TypeRegistration PenetratingBullet::reflection_ =
    Host::RegisterType<PenetratingBullet>("PenetratingBullet")
        .Base<Bullet>()
        .Field("lifetime", &PenetratingBullet::lifetime)
        .Field("flightHeight", &PenetratingBullet::flightHeight);

void PenetratingBullet::StartStraightFlight(Host::Vector3 direction, float speed) {
    direction_ = direction;
    speed_ = speed;
    lifetimeTimer = 0;
}

void PenetratingBullet::FixedUpdate() {
    if (Expire(lifetime)) return;
    Host::Vector3 at = transform()->position() + direction_ * (speed_ * Host::Time::FixedDeltaTime());
    at.y = flightHeight;
    transform()->SetPosition(at);
}
