/*
 * Computes a UI rectangle on demand from its stored anchors, pivot and size delta, asking the
 * parent's rectangle first and so on up the chain. Anchored positions are derived as well, so the
 * setters that alter a rectangle go through ChangeRect, which records the rectangles below,
 * applies the change, puts their anchored positions back and then tells the handlers whose size
 * changed.
 */
#include "host/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "host/base/ScratchLists.h"
#include "host/object/GameObject.h"

namespace Host {

namespace {

// Exact: canvases and layout groups set the same values every frame, and only a real change
// should walk the rectangles below.
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

// A rectangle below as it was before the change: the position to put back, and the size that shows
// whether stretched anchors resized it.
struct Below {
    RectTransform* rect;
    Vector2 anchored;
    Vector2 size;
};

// Reused lists, so that resizing allocates nothing once warm (UI objects live on the main thread).
thread_local ScratchLists<Below> belowLists;
thread_local ScratchLists<Ref<Component>> handlerLists;

// The rectangles under `t`, parents before children, with their anchored positions and sizes.
void CollectAnchored(const Transform* t, std::vector<Below>& out) {
    for (Transform* c : t->children()) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        // A plain Transform ends the branch: a rectangle under it sees an empty parent rectangle,
        // so this change cannot alter its size.
        if (!rt) continue;
        out.push_back({rt, rt->anchoredPosition(), rt->rect().size()});
        CollectAnchored(rt, out);
    }
}

void NotifyDimensionsChange(RectTransform* rt) {
    // A handler may resize rectangles again; the components are taken by handle.
    ScratchLists<Ref<Component>>::Lease handlers(handlerLists);
    // The handlers are listed before the first call, since a call may add or remove components;
    // one destroyed by an earlier call reads as null and is skipped.
    for (const auto& c : rt->gameObject()->components())
        if (!c->IsDestroyed() && dynamic_cast<IRectTransformDimensionsChangeHandler*>(c.get()))
            handlers->emplace_back(c.get());
    for (const Ref<Component>& r : *handlers)
        if (auto* h = dynamic_cast<IRectTransformDimensionsChangeHandler*>(r.Get()))
            h->OnRectTransformDimensionsChange();
}

}  // namespace

template <typename Fn>
void RectTransform::ChangeRect(Fn&& change) {
    // A child keeps its offset from its anchors when this rectangle moves its edges.
    ScratchLists<Below>::Lease below(belowLists);
    // Must come before change(): both recorded values derive from this rectangle and would already
    // be shifted afterwards.
    CollectAnchored(this, *below);
    const Vector2 before = rect().size();
    change();
    MarkChanged();
    for (const Below& b : *below) b.rect->SetAnchoredPosition(b.anchored);
    // Only the size counts here: a new pivot moves the edges but notifies nobody.
    if (!Same(before, rect().size())) NotifyDimensionsChange(this);
    for (const Below& b : *below)
        if (IsAlive(b.rect) && !Same(b.size, b.rect->rect().size())) NotifyDimensionsChange(b.rect);
}

Rect RectTransform::ParentRect() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    // The pivot picks a point between the anchors: with a parent from -100 to 100, anchors 0 and 1
    // and pivot 0.25, the reference is -100 + 0.25 * 200 = -50.
    const Vector2 at = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return {pr.x + at.x * pr.width, pr.y + at.y * pr.height};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = localPosition();
    return Vector2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Vector2 p = AnchorReference() + v;
    SetLocalPosition({p.x, p.y, localPosition().z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(v, anchorMin_)) return;
    // Read first: new anchors move the reference point, and the same local position would then
    // mean another anchored position.
    const Vector2 anchored = anchoredPosition();
    ChangeRect([&] { anchorMin_ = v; });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(v, anchorMax_)) return;
    const Vector2 anchored = anchoredPosition();
    ChangeRect([&] { anchorMax_ = v; });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 v) {
    if (Same(v, pivot_)) return;
    const Vector2 anchored = anchoredPosition();
    ChangeRect([&] { pivot_ = v; });
    SetAnchoredPosition(anchored);
}

// The reference point does not depend on the size delta, so the pivot stays put and the edges move
// around it.
void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(v, sizeDelta_)) return;
    ChangeRect([&] { sizeDelta_ = v; });
}

Rect RectTransform::rect() const {
    const Rect pr = ParentRect();
    // With a parent 200 wide, anchors 0 and 1 and size delta -20, the width is 180; pivot 0.5 then
    // puts x at -90.
    const Vector2 size{(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
                       (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 change = v - offsetMin();
    const Vector2 anchored = anchoredPosition();
    // Keeps the opposite corner still: with size delta 100 and pivot 0.25, raising the left offset
    // by 10 leaves size delta 90 and moves the pivot by 7.5, so the right edge does not move.
    SetSizeDelta(sizeDelta_ - change);
    SetAnchoredPosition(anchored + Vector2::Scale(change, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 change = v - offsetMax();
    const Vector2 anchored = anchoredPosition();
    SetSizeDelta(sizeDelta_ + change);
    SetAnchoredPosition(anchored + Vector2::Scale(change, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect pr = ParentRect();
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal)
        delta.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else
        delta.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

}  // namespace Host
