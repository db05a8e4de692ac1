#include "host/ui/ScrollRect.h"

#include <algorithm>

#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

namespace Host {

const TypeRegistration ScrollRect::reflection_ = RegisterType<ScrollRect>("Host.ScrollRect")
                                                     .Base<Behaviour>()
                                                     .Module("Host")
                                                     .Field("horizontal", &ScrollRect::horizontal_)
                                                     .Field("vertical", &ScrollRect::vertical_);

RectTransform* ScrollRect::content() const {
    return content_.Get();
}

void ScrollRect::SetContent(RectTransform* rt) {
    content_ = rt;
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::SetViewport(RectTransform* rt) {
    viewport_ = rt;
}

Rect ScrollRect::ContentBoundsInViewport() const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return {};
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& w : c->GetWorldCorners()) {
        const Vector3 p = v->InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float ScrollRect::NormalizedPosition(int axis) const {
    const RectTransform* v = viewport();
    if (!content() || !v) return 0.0f;
    const Rect view = v->rect();
    const Rect bounds = ContentBoundsInViewport();
    const float viewMin = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
    const float boundsMin = axis == 0 ? bounds.x : bounds.y, boundsSize = axis == 0 ? bounds.width : bounds.height;
    if (boundsSize <= viewSize) return viewMin > boundsMin ? 1.0f : 0.0f;
    return (viewMin - boundsMin) / (boundsSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return;
    const Rect view = v->rect();
    const Rect bounds = ContentBoundsInViewport();
    const float viewMin = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
    const float boundsMin = axis == 0 ? bounds.x : bounds.y, boundsSize = axis == 0 ? bounds.width : bounds.height;
    const float wantedMin = viewMin - value * (boundsSize - viewSize);
    Vector2 anchored = c->anchoredPosition();
    (axis == 0 ? anchored.x : anchored.y) += wantedMin - boundsMin;
    c->SetAnchoredPosition(anchored);
    onValueChanged_.Raise(normalizedPosition());
}

void ScrollRect::MoveContent(Vector2 anchored) {
    RectTransform* c = content();
    if (!c) return;
    const Vector2 before = c->anchoredPosition();
    if (!horizontal_) anchored.x = before.x;
    if (!vertical_) anchored.y = before.y;
    c->SetAnchoredPosition(anchored);
    if (movementType_ == MovementType::Clamped) {
        for (int axis = 0; axis < 2; ++axis) {
            const float p = NormalizedPosition(axis);
            if (p < 0.0f || p > 1.0f) {
                // Back inside without telling anyone yet.
                const auto keep = onValueChanged_.Swap(nullptr);
                SetNormalizedPosition(std::clamp(p, 0.0f, 1.0f), axis);
                onValueChanged_.Swap(keep);
            }
        }
    }
    if (c->anchoredPosition() != before) onValueChanged_.Raise(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    const RectTransform* v = viewport();
    if (!v || !content()) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position,
                                                                                eventData.pressEventCamera());
    if (!local) return;
    pointerStartLocal_ = *local;
    contentStart_ = content()->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    const RectTransform* v = viewport();
    if (!v) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position,
                                                                                eventData.pressEventCamera());
    if (!local) return;
    MoveContent(contentStart_ + (*local - pointerStartLocal_));
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

}  // namespace Host
