// Host::SphereCollider: a ball round `center`; its radius grows with the object's largest scale.
// Main thread.
#pragma once

#include "host/physics/Collider.h"

namespace Host {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    WorldShape Place(const Transform& t) const override;
    bool HasPositiveSize() const override { return radius_ > 0.0f; }

private:
    HOST_REFLECTED;
    float radius_ = 0.5f;
};

}  // namespace Host
