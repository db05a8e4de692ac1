/*
 * Picks the child nearest to focus from the content's position and moves the content so that this
 * child's middle meets the view's anchored position. Drag end and click both finish in
 * ScrollToIndex. Child positions are summed from heights alone, so the children must be stacked
 * from the top without gaps.
 */
#include "core/Runtime/UI/FocusScrollRect.h"

#include <algorithm>

#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

void FocusScrollRect::OnEnable() {
    QorScrollRect::OnEnable();
    SetHorizontal(false);
    SetMovementType(MovementType::Clamped);
    SetInertia(false);
}

float FocusScrollRect::ContentTop() const {
    return ContentBoundsInViewport().yMax();
}

float FocusScrollRect::ChildHeight(int index) const {
    const auto* child = dynamic_cast<const Host::RectTransform*>(content()->GetChild(index));
    return child ? child->rect().height : 0.0f;
}

int FocusScrollRect::CalculateFocusIndex() {
    const Host::RectTransform* c = content();
    const Host::RectTransform* view = viewport();
    if (!c || !view) return 0;
    float top = ContentTop();
    const float vy = view->anchoredPosition().y;
    const float vbot = vy - view->rect().height / 2;
    const float vtop = vy + view->rect().height / 2;
    // With vy 0 and a view height of 100, the edges are 50 and -50. If child 0 spans 90 to 30, it
    // crosses the top edge and its bottom is above the centre, so the result is 1.
    for (int i = 0; i < c->childCount(); ++i) {
        const float bottom = top - ChildHeight(i);
        if (top > vbot && bottom < vtop) {
            // Across the top edge: the next child once this one's lower part is above the centre.
            if (top > vtop && bottom < vtop) return bottom > vy ? i + 1 : i;
            // Across the bottom edge with its top below the centre: the one before.
            return bottom < vbot && top > vbot && top < vy ? i - 1 : i;
        }
        top = bottom;
    }
    return 0;
}

void FocusScrollRect::ScrollToIndex(int index) {
    Host::RectTransform* c = content();
    const Host::RectTransform* view = viewport();
    if (!c || !view) return;
    // CalculateFocusIndex can return -1 or one past the last child: the first is clamped to 0, the
    // second leaves without scrolling or reporting.
    index = std::max(index, 0);
    if (index >= c->childCount()) return;
    const float top = ContentTop();
    float sum = 0;
    for (int i = 0; i < index; ++i) sum += ChildHeight(i);
    const float h = ChildHeight(index);
    const Host::Vector2 anchored = c->anchoredPosition();
    // Shifts by the distance from the child's centre to the view's. With top 50, heights of 60,
    // index 1 and the view at 0, the centre is at -40 and the content moves up by 40.
    c->SetAnchoredPosition({anchored.x, anchored.y + sum + h / 2 + view->anchoredPosition().y - top});
    if (FocusItemIndexChange) FocusItemIndexChange(index);
}

void FocusScrollRect::OnEndDrag(Host::PointerEventData& eventData) {
    QorScrollRect::OnEndDrag(eventData);
    ScrollToIndex(CalculateFocusIndex());
}

void FocusScrollRect::OnPointerClick(Host::PointerEventData& eventData) {
    if (eventData.dragging) return;
    const Host::RectTransform* c = content();
    if (!c) return;
    // 0 at the content's top edge, negative downwards.
    const Host::Vector3 local = c->InverseTransformPoint({eventData.pressPosition.x, eventData.pressPosition.y, 0});
    // With pivot 0.5 and height 300 the top edge is at local 150, so local 30 becomes -120; with
    // children 100 high, that is child 1.
    const float y = local.y - (1 - c->pivot().y) * c->rect().height;
    if (y > 0) return;
    float bottom = 0;
    for (int i = 0; i < c->childCount(); ++i) {
        bottom -= ChildHeight(i);
        if (bottom <= y) {
            ScrollToIndex(i);
            return;
        }
    }
}

}  // namespace Qor::UI
