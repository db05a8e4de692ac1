/*
 * Decides at intervals whether an object can be seen and switches its renderers to match. Start
 * collects the camera and the renderers, Update limits the rate, and Check combines the view test
 * with a ray test for blockers. The isVisible flag remembers the last result, so renderers are
 * written to on a change alone.
 */
#include "game/Script/Game/Camera/VisibilityController.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/CameraPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/physics/RaycastHit.h"
#include "host/render/Frustum.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration VisibilityController::reflection_ =
    Host::RegisterType<VisibilityController>("VisibilityController")
        .Base<Host::Behaviour>()
        .Field("checkInterval", &VisibilityController::checkInterval)
        .Field("includeChildren", &VisibilityController::includeChildren)
        .Field("occlusionLayers", &VisibilityController::occlusionLayers);

void VisibilityController::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::VisibilityController_Start);
    mainCamera = Host::Camera::main();
    objectRenderers.clear();
    if (includeChildren) {
        // Collected once, so renderers added under the object later are not switched.
        for (Host::Renderer* r : GetComponentsInChildren<Host::Renderer>()) objectRenderers.emplace_back(r);
    } else if (Host::Renderer* own = GetComponent<Host::Renderer>()) {
        objectRenderers.emplace_back(own);
    }
}

void VisibilityController::Update() {
    const float now = Host::Time::time();
    if (now < nextCheckTime) return;
    // Counted from now and not from the missed due time: with 0.2 s, a check at 1.05 makes the
    // next due at 1.25, and a long frame causes one check, not several.
    nextCheckTime = now + checkInterval;
    Check();
}

bool VisibilityController::InView(const Host::Camera& camera) const {
    const Host::Vector3 position = transform()->position();
    // Starts as a point at the object's position, so without renderers the test still has
    // something to work on.
    Host::Bounds box(position, Host::Vector3());
    for (const Host::Ref<Host::Renderer>& r : objectRenderers)
        if (const Host::Renderer* renderer = r.Get()) box.Encapsulate(renderer->bounds());
    if (!Host::Frustum::Of(camera).Intersects(box)) return false;
    // The box may reach into the view while the object itself stands outside it.
    const Host::Vector3 v = camera.WorldToViewportPoint(position);
    // Viewport coordinates run from 0 to 1 across the screen. The z test is needed because a point
    // behind the camera can also project into that range.
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0;
}

bool VisibilityController::Occluded(const Host::Camera& camera) const {
    const Host::Vector3 from = camera.transform()->position();
    const Host::Vector3 to = transform()->position();
    const float distance = Host::Vector3::Distance(from, to);
    Host::RaycastHit hit;
    // The ray ends at the object's position, so colliders farther away do not count as blockers.
    if (!Host::Physics::Raycast(from, to - from, hit, distance, occlusionLayers)) return false;
    const Host::Collider* blocker = hit.collider;
    // Its own colliders (and its children's) do not hide it.
    return !(blocker && blocker->transform()->IsChildOf(transform()));
}

void VisibilityController::Check() {
    const Host::Camera* camera = mainCamera.Get();
    // Without a camera the renderers keep their last state.
    if (!camera) return;
    // The ray is cast after the view test has passed, which spares the physics query for objects
    // out of view.
    const bool visible = InView(*camera) && !Occluded(*camera);
    if (visible == isVisible) return;
    for (const Host::Ref<Host::Renderer>& r : objectRenderers)
        if (Host::Renderer* renderer = r.Get()) renderer->SetEnabled(visible);
    isVisible = visible;
}
