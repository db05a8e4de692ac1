// Qor::UI::PolygonResponseCollider: a polygon drawn in its object's local x-y plane, projected onto
// the ground plane (world y = 0) as the main camera sees it, with a bounding circle for a fast
// rejection; registered with PolygonResponseMgr while enabled. Ground positions are (world x,
// world z). Main thread.
#pragma once

#include <vector>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class SpriteRenderer;
}

namespace Qor::UI {

class PolygonResponseCollider : public Host::Behaviour {
public:
    HOST_REFLECTED;

    // Recompute the ground polygon whenever the transform moved.
    bool AutoApply = false;
    // The ground polygon, (x, z) per vertex; empty while there is none.
    std::vector<Host::Vector2> WorldPoints;
    // The polygon in the object's local x-y plane.
    std::vector<Host::Vector2> UVPoints;
    Host::Vector2 Center{0, 0};
    float SqrRadius = 0;

    // The position lies strictly inside the bounding circle.
    bool FastCheckCollision(Host::Vector2 worldPos) const;
    // WorldPoints, recomputed first when UVPoints' length differs from it; empty without UVPoints.
    const std::vector<Host::Vector2>& GetPolygon();
    void ApplyWorldPoints();
    // The main camera's ray through the point's viewport position, cut with the ground plane; false
    // and (0, 0, 0) when the ray runs parallel to it, away from it, or there is no main camera.
    static bool GetPlaneProjectionPoint(Host::Vector3 worldSpacePoint, Host::Vector3& intersection);
    void DebugDraw() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool mIsApplyWorldPoints = false;
    Host::Ref<Host::SpriteRenderer> mSpriteRenderer;
};

}  // namespace Qor::UI
