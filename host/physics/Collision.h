// Host::Collision: what OnCollisionEnter receives: the other solid collider that started touching,
// its body, where the two touch and how fast they met. Valid during the callback. Main thread.
#pragma once

#include <array>

#include "host/base/Vector3.h"

namespace Host {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    // Between the two surfaces.
    Vector3 point;
    // Unit, from the other collider towards this one.
    Vector3 normal;
    // How far apart the surfaces are there (negative: how deep they overlap).
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;
    // The other collider's body, or null.
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // This side's velocity minus the other's (bodies without a Rigidbody stand still).
    Vector3 relativeVelocity;
    // The points where the two touch, `contactCount` of them.
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
};

}  // namespace Host
