// Host::BoxCollider: a box round `center` with edges `size` long, turned and scaled with its
// object. Main thread.
#pragma once

#include "host/physics/Collider.h"

namespace Host {

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

protected:
    WorldShape Place(const Transform& t) const override;
    bool HasPositiveSize() const override { return size_.x > 0.0f && size_.y > 0.0f && size_.z > 0.0f; }

private:
    HOST_REFLECTED;
    Vector3 size_ = Vector3::one();
};

}  // namespace Host
