// Host::CapsuleCollider: a cylinder with half-ball ends round `center`, `height` long end to end
// along the local axis `direction` (0 x, 1 y, 2 z). Main thread.
#pragma once

#include "host/physics/Collider.h"

namespace Host {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    // Values outside 0-2 keep the current axis.
    void SetDirection(int axis);

protected:
    WorldShape Place(const Transform& t) const override;
    bool HasPositiveSize() const override { return radius_ > 0.0f && height_ > 0.0f; }

private:
    HOST_REFLECTED;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Host
