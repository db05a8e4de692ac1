/*
 * Gates the base scroll rect's drag handling on scrollable and, with handleDrag off, repeats each
 * drag event to a handler higher up the hierarchy. Begin, drag and end share one order: base
 * handling, parent, callback. The Base variants stop after the base handling and leave the
 * dragging flag alone. The node-scrolling methods turn a world-space distance into a change of
 * normalized position, where 1 stands for the content's whole overhang beyond the viewport.
 */
#include "core/Runtime/UI/QorScrollRect.h"

#include <algorithm>

#include "core/Runtime/UI/RectTransformHelper.h"
#include "host/object/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/ExecuteEvents.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

namespace {
// Hands the event to the nearest handler of kind H above the scroll rect.
template <typename H>
void PassToParent(Host::GameObject* go, Host::PointerEventData& data, void (*fn)(H&, Host::PointerEventData&)) {
    // The search starts at the parent because this object is a drag handler itself: starting here
    // would find it again and recurse.
    Host::Transform* parent = go->transform()->parent();
    if (!parent) return;
    const std::function<void(H&, Host::PointerEventData&)> call = fn;
    Host::ExecuteEvents::ExecuteHierarchy<H>(parent->gameObject(), data, call);
}
}  // namespace

void QorScrollRect::OnDisable() {
    ScrollRect::OnDisable();
    // Disabled in mid-drag, the rect may get no end event, and the flag would stay true.
    m_IsDragging = false;
}

void QorScrollRect::OnInitializePotentialDrag(Host::PointerEventData& eventData) {
    if (scrollable) ScrollRect::OnInitializePotentialDrag(eventData);
}

void QorScrollRect::OnBeginDrag(Host::PointerEventData& eventData) {
    if (!scrollable) return;
    ScrollRect::OnBeginDrag(eventData);
    // The parent is an additional receiver, not a replacement: this rect has already begun its own
    // drag.
    if (!handleDrag) PassToParent<Host::IBeginDragHandler>(gameObject(), eventData, &Host::ExecuteEvents::BeginDrag);
    if (onBeginDrag) onBeginDrag(eventData);
    // Set after the callback, so IsDragging() still reads false inside onBeginDrag; likewise it
    // still reads true inside onEndDrag.
    m_IsDragging = true;
}

void QorScrollRect::OnDrag(Host::PointerEventData& eventData) {
    if (!scrollable) return;
    ScrollRect::OnDrag(eventData);
    if (!handleDrag) PassToParent<Host::IDragHandler>(gameObject(), eventData, &Host::ExecuteEvents::Drag);
    if (onDrag) onDrag(eventData);
}

void QorScrollRect::OnEndDrag(Host::PointerEventData& eventData) {
    if (!scrollable) return;
    ScrollRect::OnEndDrag(eventData);
    if (!handleDrag) PassToParent<Host::IEndDragHandler>(gameObject(), eventData, &Host::ExecuteEvents::EndDrag);
    if (onEndDrag) onEndDrag(eventData);
    m_IsDragging = false;
}

void QorScrollRect::OnBeginDragBase(Host::PointerEventData& eventData) {
    if (scrollable) ScrollRect::OnBeginDrag(eventData);
}

void QorScrollRect::OnDragBase(Host::PointerEventData& eventData) {
    if (scrollable) ScrollRect::OnDrag(eventData);
}

void QorScrollRect::OnEndDragBase(Host::PointerEventData& eventData) {
    if (scrollable) ScrollRect::OnEndDrag(eventData);
}

void QorScrollRect::SetHorizontalNormalizedPositionToNodePosition(Host::Vector3 position, float offset) {
    const Host::RectTransform* v = viewport();
    const Host::RectTransform* c = content();
    if (!v || !c) return;
    const float vw = RectTransformHelper::GetWidthInWorldSpace(*v);
    const float cw = RectTransformHelper::GetWidthInWorldSpace(*c);
    // Equal widths leave nothing to scroll and would divide by zero below.
    if (cw == vw) return;
    // This is the left edge only while the viewport's pivot is at its horizontal centre.
    const float left = v->position().x - vw / 2.0f;
    // The distance is relative to the current scroll position. With vw 400, cw 1000, left -200, a
    // node at x 100 and offset 0, the step is 300 / 600 = 0.5, so 0.2 becomes 0.7; the clamp stops
    // at the content's ends.
    SetNormalizedPosition(std::clamp(horizontalNormalizedPosition() + (position.x - left - offset) / (cw - vw), 0.0f, 1.0f), 0);
}

void QorScrollRect::SetVerticalNormalizedPositionToNodePosition(Host::Vector3 position, float offset) {
    const Host::RectTransform* v = viewport();
    const Host::RectTransform* c = content();
    if (!v || !c) return;
    const float vh = RectTransformHelper::GetHeightInWorldSpace(*v);
    const float ch = RectTransformHelper::GetHeightInWorldSpace(*c);
    if (ch == vh) return;
    const float top = v->position().y + vh / 2.0f;
    // Vertical position 1 is the top, so moving down subtracts. With top 300, a node at y 0,
    // offset 100, vh 600 and ch 1000 the step is 200 / 400 = 0.5, taking 1 to 0.5.
    SetNormalizedPosition(std::clamp(verticalNormalizedPosition() - (top - position.y - offset) / (ch - vh), 0.0f, 1.0f), 1);
}

}  // namespace Qor::UI

namespace Qor::ScrollRectExtensions {

Host::Vector2 GetSnapToPositionToBringChildIntoView(Host::ScrollRect& instance, const Host::RectTransform& child) {
    // Pending layout is applied first, as the local positions read below could be stale otherwise.
    Host::Canvas::ForceUpdateCanvases();
    const Host::RectTransform* v = instance.viewport();
    const Host::Vector3 vp = v ? v->localPosition() : Host::Vector3{};
    const Host::Vector3 cp = child.localPosition();
    // A viewport at (10, 0) and a child at (50, -120) give (-60, 120); without a viewport only the
    // child's position counts.
    return {-(vp.x + cp.x), -(vp.y + cp.y)};
}

}  // namespace Qor::ScrollRectExtensions
