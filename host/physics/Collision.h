// Host::Collision: what OnCollisionEnter receives: the other solid collider that started touching,
// its body and how fast the two met. Valid during the callback. Main thread.
#pragma once

#include "host/base/Vector3.h"

namespace Host {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;
    // The other collider's body, or null.
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // This side's velocity minus the other's (bodies without a Rigidbody stand still).
    Vector3 relativeVelocity;
};

}  // namespace Host
