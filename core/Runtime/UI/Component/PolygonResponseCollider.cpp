/*
 * Projects a local outline to the ground through the main camera and derives a bounding circle
 * from the result. Enabling the object or, with AutoApply, changing its transform only sets a
 * flag; the next Update does the projection once, however many changes came before. GetPolygon
 * projects at once when the point counts disagree. A camera move sets no flag, so the stored
 * ground polygon belongs to the view at the time of the last projection.
 */
#include "core/Runtime/UI/Component/PolygonResponseCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Runtime/UI/Component/PolygonResponseMgr.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/SpriteRenderer.h"

namespace Qor::UI {

const Host::TypeRegistration PolygonResponseCollider::reflection_ =
    Host::RegisterType<PolygonResponseCollider>("Qor.UI.PolygonResponseCollider")
        .Base<Host::Behaviour>()
        .Field("AutoApply", &PolygonResponseCollider::AutoApply)
        .Field("WorldPoints", &PolygonResponseCollider::WorldPoints)
        .Field("UVPoints", &PolygonResponseCollider::UVPoints)
        .Field("Center", &PolygonResponseCollider::Center)
        .Field("SqrRadius", &PolygonResponseCollider::SqrRadius);

bool PolygonResponseCollider::FastCheckCollision(Host::Vector2 worldPos) const {
    // Comparing squares avoids a root. A radius of 0 rejects every position, which is how a
    // collider without a polygon drops out.
    return (worldPos - Center).SqrMagnitude() < SqrRadius;
}

const std::vector<Host::Vector2>& PolygonResponseCollider::GetPolygon() {
    if (!UVPoints.empty() && WorldPoints.size() != UVPoints.size()) ApplyWorldPoints();
    return WorldPoints;
}

void PolygonResponseCollider::ApplyWorldPoints() {
    if (UVPoints.empty()) {
        WorldPoints.clear();
        SqrRadius = 0;
        return;
    }
    WorldPoints.assign(UVPoints.size(), Host::Vector2());
    Center = {0, 0};
    const Host::Transform* transform = gameObject()->transform();
    for (std::size_t i = 0; i < UVPoints.size(); ++i) {
        Host::Vector3 p;
        // The result is not checked: a failed projection yields the origin, so WorldPoints keeps
        // one entry per UVPoints entry, the match GetPolygon tests.
        GetPlaneProjectionPoint(transform->TransformPoint({UVPoints[i].x, UVPoints[i].y, 0}), p);
        WorldPoints[i] = {p.x, p.z};
        Center = Center + WorldPoints[i];
    }
    // The mean of the vertices, not the tightest circle's centre. For corners (0,0), (4,0), (4,2),
    // (0,2) it is (2,1) and SqrRadius becomes 5.
    Center = Center / static_cast<float>(WorldPoints.size());
    SqrRadius = 0;
    for (const Host::Vector2& v : WorldPoints) SqrRadius = std::max(SqrRadius, (v - Center).SqrMagnitude());
}

bool PolygonResponseCollider::GetPlaneProjectionPoint(Host::Vector3 worldSpacePoint, Host::Vector3& intersection) {
    intersection = {0, 0, 0};
    const Host::Camera* camera = Host::Camera::main();
    if (!camera) return false;
    const Host::Ray ray = camera->ViewportPointToRay(camera->WorldToViewportPoint(worldSpacePoint));
    // The ground plane through the origin with the up axis as its normal.
    const float dot = ray.direction.y;
    // The relative term is always smaller than a non-zero dot, so in effect only a slope of zero
    // or a few denormal steps counts as parallel.
    const float tolerance = std::max(1e-6f * std::fabs(dot), std::numeric_limits<float>::denorm_min() * 8);
    if (std::fabs(dot) < tolerance) return false;
    // Solves origin.y + t * direction.y = 0: from height 10 with slope -0.5, t is 20. A plane
    // behind the ray gives a negative t and is refused below.
    const float enter = -ray.origin.y / dot;
    if (!(enter > 0)) return false;
    intersection = ray.origin + ray.direction.Normalized() * enter;
    return true;
}

void PolygonResponseCollider::Awake() {
    mSpriteRenderer = gameObject()->GetComponent<Host::SpriteRenderer>();
}

void PolygonResponseCollider::OnEnable() {
    // The transform may have changed while disabled, when Update did not run.
    mIsApplyWorldPoints = true;
    if (PolygonResponseMgr* mgr = PolygonResponseMgr::GetInstance()) mgr->RegisterResponseCollider(this);
}

void PolygonResponseCollider::OnDisable() {
    if (PolygonResponseMgr* mgr = PolygonResponseMgr::GetInstance()) mgr->UnregisterResponseCollider(this);
}

void PolygonResponseCollider::Update() {
    Host::Transform* transform = gameObject()->transform();
    if (AutoApply && transform->hasChanged()) {
        // The flag stays set until cleared; without this the polygon would be projected again
        // every frame.
        transform->SetHasChanged(false);
        mIsApplyWorldPoints = true;
    }
    if (mIsApplyWorldPoints) {
        mIsApplyWorldPoints = false;
        ApplyWorldPoints();
    }
}

}  // namespace Qor::UI
