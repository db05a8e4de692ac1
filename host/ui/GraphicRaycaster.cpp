/*
 * Turns one pointer position into raycast results for the canvas on the same object. The canvas's
 * hierarchy is first flattened into a list in draw order, then each graphic in it takes its own
 * hit test. Under a camera a hit must also face that camera and lie within its depth range. The
 * place in the list becomes the hit's depth, so the walk order and the numbering have to stay in
 * step.
 */
#include "host/ui/GraphicRaycaster.h"

#include "host/base/ScratchLists.h"
#include "host/object/GameObject.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Host {

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

const Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->EventCamera() : nullptr;
}

namespace {
// The graphics drawn by `canvas` in draw order (parents before children, siblings in order);
// those under a nested canvas belong to it.
void CollectGraphics(const Transform* t, const Canvas* canvas, std::vector<Graphic*>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // A disabled nested canvas does not end the walk; its graphics then count as the outer
    // canvas's.
    if (const auto* own = go->GetComponent<Canvas>(); own && own != canvas && own->enabled()) return;
    go->GetComponents(out);
    for (const Transform* child : t->children()) CollectGraphics(child, canvas, out);
}
thread_local ScratchLists<Graphic*> graphicLists;
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    const Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    const Camera* cam = eventCamera();
    if (cam) {
        // Pointers outside the camera's part of the screen do not see its canvases.
        const Vector3 vp = cam->ScreenToViewportPoint({eventData.position.x, eventData.position.y, 0.0f});
        if (vp.x < 0.0f || vp.x > 1.0f || vp.y < 0.0f || vp.y > 1.0f) return;
    }
    ScratchLists<Graphic*>::Lease graphics(graphicLists);
    CollectGraphics(c->transform(), c, *graphics);
    for (std::size_t i = 0; i < graphics->size(); ++i) {
        const Graphic* g = (*graphics)[i];
        if (!g->raycastTarget() || !g->Raycast(eventData.position, cam)) continue;
        const RectTransform* rt = g->rectTransform();
        RaycastResult hit;
        hit.gameObject = g->gameObject();
        hit.module = const_cast<GraphicRaycaster*>(this);
        // Skipped graphics keep their number: of three graphics with the middle one not a target,
        // the depths are 0 and 2.
        hit.depth = static_cast<int>(i);
        hit.sortingOrder = c->sortingOrder();
        hit.screenPosition = eventData.position;
        if (cam) {
            const Vector3 facing = rt->rotation() * Vector3::forward();
            // Edge-on counts as reversed too, since the dot product is then 0.
            if (ignoreReversedGraphics_ && Vector3::Dot(cam->transform()->forward(), facing) <= 0.0f) continue;
            const auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, eventData.position, cam);
            if (!world) continue;
            // Depth along the view direction, not straight-line distance: a point 4 ahead and 3 to
            // the side gives 4, not 5.
            const float distance = Vector3::Dot(*world - cam->transform()->position(), cam->transform()->forward());
            if (distance < 0.0f || distance > cam->farClipPlane()) continue;
            hit.worldPosition = *world;
            hit.distance = distance;
        } else {
            // Without a camera, screen pixels serve as world x and y.
            hit.worldPosition = {eventData.position.x, eventData.position.y, rt->position().z};
        }
        results.push_back(std::move(hit));
    }
}

}  // namespace Host
