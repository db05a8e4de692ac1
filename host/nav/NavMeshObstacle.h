// Host::NavMeshObstacle: a box or upright capsule that, while enabled on an active object, is
// carved out of the navigation mesh so that agents route around it. Moving the object carves
// the new place on the next frame. Main thread.
#pragma once

#include <optional>

#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"
#include "host/nav/NavMeshBuilder.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };
HOST_ENUM_NAMES(NavMeshObstacleShape, Capsule, Box);

class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape s) { shape_ = s; }
    // Local to the object, scaled by it.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; }
    Vector3 size() const { return size_; }  // box
    void SetSize(Vector3 s) { size_ = s; }
    float radius() const { return radius_; }  // capsule
    void SetRadius(float r) { radius_ = r; }
    float height() const { return height_; }  // capsule
    void SetHeight(float h) { height_ = h; }

    // The volume to carve now; none for an empty shape.
    std::optional<NavCarve> Carve() const;
    // The same into `carve`, reusing its room; false (and `carve` unspecified) for none.
    bool Carve(NavCarve& carve) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HOST_REFLECTED;
    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Capsule;
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace Host
