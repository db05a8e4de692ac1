/*
 * Lays out screen canvases and answers which canvas, sorting order and camera apply in a nested
 * hierarchy. The setters that affect layout, OnEnable, LateUpdate and ForceUpdateCanvases all end
 * in UpdateScreenRect, which works the rectangle out afresh from the screen, scaler and camera, so
 * repeated calls are harmless.
 */
#include "host/ui/Canvas.h"

#include <cmath>

#include "host/base/Mathf.h"
#include "host/base/ScratchLists.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"

namespace Host {

void Canvas::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UpdateScreenRect();
}

void Canvas::SetRenderMode(RenderMode m) {
    renderMode_ = m;
    UpdateScreenRect();
}

Camera* Canvas::worldCamera() const {
    return worldCamera_.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdateScreenRect();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    UpdateScreenRect();
}

void Canvas::SetScaleFactor(float f) {
    // UpdateScreenRect divides by the factor, so zero and negative values are refused and the old
    // one stays.
    if (f <= 0.0f) return;
    scaleFactor_ = f;
    UpdateScreenRect();
}

int Canvas::sortingOrder() const {
    if (isRootCanvas() || overrideSorting_) return sortingOrder_;
    return rootCanvas()->sortingOrder();
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

// Climbs the whole parent chain and keeps the last enabled canvas found, so the outermost wins.
// Disabled ones are passed over, and with none above the answer is this canvas.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

Camera* Canvas::EventCamera() const {
    // The root's mode and camera decide; those set on a nested canvas have no say here.
    const Canvas* root = rootCanvas();
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera_.Get();
        case RenderMode::WorldSpace: return root->worldCamera_ ? root->worldCamera_.Get() : Camera::main();
    }
    return nullptr;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::UpdateScreenRect() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // An enabled scaler overwrites whatever SetScaleFactor stored, on every update.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        scaleFactor_ = scaler->ScaleFor(w, h);
    // A 1920 x 1080 screen at factor 1.5 gives 1280 x 720 units, which the local scale below
    // brings back to full pixel size.
    const Vector2 size{w / scaleFactor_, h / scaleFactor_};
    rt->SetAnchorMin(Vector2::zero());
    rt->SetAnchorMax(Vector2::zero());
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);

    // A camera canvas whose camera is unset or gone is laid out like an overlay.
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    if (!cam) {
        // One canvas unit per scaleFactor pixels, the screen's bottom-left at the origin.
        rt->SetRotation(Quaternion::identity());
        rt->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
        rt->SetPosition({w / 2.0f, h / 2.0f, 0.0f});
        return;
    }
    // A plane facing the camera that fills its view at planeDistance.
    const Transform* ct = cam->transform();
    const Rect px = cam->pixelRect();
    float viewHeight;
    if (cam->orthographic())
        viewHeight = 2.0f * cam->orthographicSize();
    else
        viewHeight = 2.0f * planeDistance_ * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // World units per canvas unit. With a view 10 units high, 1000 pixels and factor 2 this is
    // 0.02, and the rectangle is 500 units high, so it spans 10 again. A viewport of no height
    // would divide by zero, hence the 1.
    const float scale = px.height > 0.0f ? viewHeight / px.height * scaleFactor_ : 1.0f;
    // Replaces the screen-based size, since the camera may draw to only part of the screen.
    rt->SetSizeDelta({px.width / scaleFactor_, px.height / scaleFactor_});
    rt->SetRotation(ct->rotation());
    rt->SetLocalScale({scale, scale, scale});
    rt->SetPosition(ct->position() + ct->forward() * planeDistance_);
}

namespace {
thread_local ScratchLists<Canvas*> canvasLists;
}  // namespace

void Canvas::ForceUpdateCanvases() {
    // Every frame (the event system asks before it casts): the list is kept, and a resize handler
    // that asks again gets a list of its own.
    ScratchLists<Canvas*>::Lease canvases(canvasLists);
    if (World* w = World::Current()) w->FindObjectsOfType(*canvases);
    for (Canvas* c : *canvases) c->UpdateScreenRect();
}

}  // namespace Host
