// PenetratingBullet: one projectile of the piercing fan, flying straight at a fixed height for
// its lifetime. Main thread.
#pragma once

#include "game/Script/Game/Weapon/Bullet/Bullet.h"

class PenetratingBullet : public Bullet {
public:
    // Along `direction` (horizontal) at `speed` metres per second.
    void StartStraightFlight(Host::Vector3 direction, float speed);
    Host::Vector3 Direction() const { return direction_; }
    float Speed() const { return speed_; }

    float lifetime = 3;      // seconds
    float flightHeight = 1.5f;

protected:
    void FixedUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Vector3 direction_;
    float speed_ = 0;
};
