// The list's motion: drag following, snapping onto a viewport point and the animated move to an
// index.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/QorLoopListView.h"
#include "host/base/SmoothDamp.h"
#include "host/loop/Time.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

namespace Qor::UI {

// --- Drags -----------------------------------------------------------------------------------

void QorLoopListView::CacheDragPointerEventData(const Host::PointerEventData& eventData) {
    // The record is created by the first event of a drag, updated in place by later ones and
    // dropped by OnEndDrag, so it holds a value only during a left-button drag.
    if (!m_PointerEventData) m_PointerEventData.emplace();
    Host::PointerEventData& cached = *m_PointerEventData;
    cached.button = eventData.button;
    cached.position = eventData.position;
    cached.pointerPressRaycast = eventData.pointerPressRaycast;
    cached.pointerCurrentRaycast = eventData.pointerCurrentRaycast;
}

void QorLoopListView::OnBeginDrag(Host::PointerEventData& eventData) {
    if (eventData.button != Host::PointerEventData::InputButton::Left) return;
    m_IsDragging = true;
    CacheDragPointerEventData(eventData);
    // A new drag cancels the snap in progress, forced or not; CanSnap then keeps a new one from
    // starting until the drag ends.
    m_CurSnapData.Clear();
    if (mOnBeginDragAction) mOnBeginDragAction();
    DragUpOrDownInit(eventData);
}

void QorLoopListView::OnDrag(Host::PointerEventData& eventData) {
    if (eventData.button != Host::PointerEventData::InputButton::Left) return;
    CacheDragPointerEventData(eventData);
    if (mOnDragingAction) mOnDragingAction();
    const float y = eventData.position.y;
    // m_LastDragIndex holds the y where the drag began until a direction has been reported, then
    // -1. A drag from 400 that reads 400, 403, 390 raises the up action once, at 403, and nothing
    // after that.
    if (m_LastDragIndex == -1.0f || y == m_LastDragIndex) return;
    const bool up = y > m_LastDragIndex;
    m_LastDragIndex = -1.0f;
    if (up && mOnDragUpAction) mOnDragUpAction();
    if (!up && mOnDragDownAction) mOnDragDownAction();
}

void QorLoopListView::OnEndDrag(Host::PointerEventData& eventData) {
    if (eventData.button != Host::PointerEventData::InputButton::Left) return;
    m_IsDragging = false;
    m_PointerEventData.reset();
    if (mOnEndDragAction) mOnEndDragAction();
    // Guarantees one more nearest-item check in UpdateSnapMove, even if the container does not
    // move after the release.
    m_LeftSnapUpdateExtraCount = std::max(m_LeftSnapUpdateExtraCount, 1);
}

// --- Snapping --------------------------------------------------------------------------------

float QorLoopListView::ViewSnapPoint() const {
    const float ps = Axis(mViewPortSnapPivot);
    const float vp = ViewPortSize();
    // The start edge is 0 and the axis runs negative where items go down or left. For a viewport
    // of 600, a pivot of 0.5 gives -300 in a TopToBottom list, and a pivot of 0.25 gives 150 in a
    // BottomToTop one.
    return Dir() < 0.0f ? -(1.0f - ps) * vp : ps * vp;
}

namespace {
// The edge the first item's snap point is measured from, in the viewport's space.
float ReferenceEdge(ListItemArrangeType t, float top, float bottom, float left, float right) {
    switch (t) {
        case ListItemArrangeType::TopToBottom: return top;
        case ListItemArrangeType::BottomToTop: return bottom;
        case ListItemArrangeType::LeftToRight: return left;
        case ListItemArrangeType::RightToLeft: return right;
    }
    return 0.0f;
}
}  // namespace

// Only the first item's edges are read from the scene; the others follow by adding sizes and
// paddings. TopToBottom example: viewport 600, both pivots 0.5, first top edge at 30, items of 100
// with padding 10. V is -300, the snap points are -20, -130, -240 and so on, and the distances are
// -280, -170, -60, 50, 160. A distance is also the amount the container has to move to bring that
// item onto the point.
template <typename Fn>
void QorLoopListView::WalkSnapDistances(Fn&& fn) {
    QorLoopListViewItem* f = First();
    if (!f) return;
    const Edges e = ItemEdges(f);
    float edge = ReferenceEdge(mArrangeType, e.top, e.bottom, e.left, e.right);
    const float v = ViewSnapPoint();
    const float is = Axis(mItemSnapPivot);
    for (const Host::Ref<QorLoopListViewItem>& ref : m_ItemList) {
        QorLoopListViewItem* item = ref.Get();
        // A missing item ends the walk, because the edge of the next one can't be worked out
        // without its size.
        if (!item) return;
        const float size = item->ItemSize();
        const float s = Dir() < 0.0f ? edge - size * (1.0f - is) : edge + size * is;
        if (!fn(item, v - s)) return;
        edge += Dir() * item->ItemSizeWithPadding();
    }
}

void QorLoopListView::UpdateNearestSnapItem() {
    if (!First()) return;
    float smallest = FLT_MAX;
    int nearest = -1;
    WalkSnapDistances([&](QorLoopListViewItem* item, float distance) {
        const float d = std::fabs(distance);
        // Along the list the distances shrink and then grow, so the first one that is not smaller
        // ends the search. Of -280, -170, -60, 50, 160 the item at 50 wins; on a tie the earlier
        // item stays.
        if (!(d < smallest)) return false;
        smallest = d;
        nearest = item->ItemIndex;
        return true;
    });
    if (nearest == m_CurSnapNearestItemIndex) return;
    m_CurSnapNearestItemIndex = nearest;
    if (mOnSnapNearestChanged) mOnSnapNearestChanged(this, GetShownItemByItemIndex(nearest));
}

void QorLoopListView::UpdateAllShownItemSnapData() {
    WalkSnapDistances([](QorLoopListViewItem* item, float distance) {
        item->DistanceWithViewPortSnapCenter = distance;
        return true;
    });
}

void QorLoopListView::ScrollRange(float margin, float& lo, float& hi) const {
    const Host::RectTransform* c = m_ContainerTrans.Get();
    const Host::Rect r = c ? c->rect() : Host::Rect{};
    const Edges vp = ViewEdges();
    switch (mArrangeType) {
        // At 0 the content's start edge lies on the viewport's. The other limit brings the end
        // edges together: a viewport bottom of -600 and a content height of 2000 give 1400. The
        // limits are in order only while the content is at least as long as the viewport, which
        // CanSnap checks before UpdateSnapMove clamps with them.
        case ListItemArrangeType::TopToBottom: lo = 0, hi = vp.bottom + r.height; break;
        case ListItemArrangeType::BottomToTop: lo = vp.top - r.height, hi = 0; break;
        case ListItemArrangeType::LeftToRight: lo = vp.right - r.width, hi = 0; break;
        case ListItemArrangeType::RightToLeft: lo = 0, hi = vp.left + r.width; break;
    }
    lo -= margin;
    hi += margin;
}

bool QorLoopListView::CanSnap() const {
    if (m_IsDragging) return false;
    if (const EventTriggerListener* bar = m_ScrollBarClickEventListener.Get(); bar && bar->IsPressed()) return false;
    const Host::RectTransform* c = m_ContainerTrans.Get();
    const Host::ScrollRect* scroll = m_ScrollRect.Get();
    if (!c || !scroll) return false;
    const Host::Rect r = c->rect();
    if ((m_IsVertList ? r.height : r.width) <= ViewPortSize()) return false;
    const float v = std::fabs(Axis(scroll->velocity()));
    // Above the threshold, inertia is left to run on. Below 2 the content counts as at rest
    // wherever it is; in between it must lie within its range, give or take 3 units, so that a
    // snap doesn't compete with the elastic return.
    if (v > m_SnapVecThreshold) return false;
    if (v < 2.0f) return true;
    float lo = 0.0f, hi = 0.0f;
    ScrollRange(3.0f, lo, hi);
    const float axis = Axis(ContainerPos());
    return lo <= axis && axis <= hi;
}

void QorLoopListView::UpdateCurSnapData() {
    if (m_ItemList.empty()) {
        m_CurSnapData.Clear();
        return;
    }
    SnapData& snap = m_CurSnapData;
    // The states are tested in order, so one call can go from NoTargetSet through TargetHasSet to
    // SnapMoving. A moving snap restarts when another item becomes nearest, unless it was forced,
    // since a forced one may pass other items on its way. A finished snap rests until the nearest
    // item changes.
    if (snap.snapStatus == SnapStatus::SnapMoving) {
        if (snap.snapTargetIndex == m_CurSnapNearestItemIndex || snap.isForceSnapTo) return;
        snap.snapStatus = SnapStatus::NoTargetSet;
    } else if (snap.snapStatus == SnapStatus::SnapMoveFinish) {
        if (snap.snapTargetIndex == m_CurSnapNearestItemIndex) return;
        snap.snapStatus = SnapStatus::NoTargetSet;
    }
    if (snap.snapStatus == SnapStatus::NoTargetSet) {
        if (!GetShownItemByItemIndex(m_CurSnapNearestItemIndex)) return;
        snap.snapTargetIndex = m_CurSnapNearestItemIndex;
        snap.snapStatus = SnapStatus::TargetHasSet;
        snap.isForceSnapTo = false;
    }
    if (snap.snapStatus == SnapStatus::TargetHasSet) {
        const QorLoopListViewItem* target = GetShownItemByItemIndex(snap.snapTargetIndex);
        // A target that isn't among the shown items has no distance to travel, so the request is
        // dropped, even a forced one.
        if (!target) {
            snap.Clear();
            return;
        }
        // Distances are measured afresh here because scrolling makes the stored ones stale. From
        // now on curSnapVal runs from 0 to targetSnapVal.
        UpdateAllShownItemSnapData();
        snap.targetSnapVal = target->DistanceWithViewPortSnapCenter;
        snap.curSnapVal = 0.0f;
        snap.snapStatus = SnapStatus::SnapMoving;
    }
}

void QorLoopListView::UpdateSnapMove(bool immediate) {
    if (!mItemSnapEnable || m_ItemList.empty()) return;
    Host::ScrollRect* scroll = m_ScrollRect.Get();
    Host::RectTransform* c = m_ContainerTrans.Get();
    if (!scroll || !c) return;
    const Host::Vector2 p = c->anchoredPosition();
    const float axis = Axis(p);
    const bool moved = axis != (m_IsVertList ? m_LastSnapCheckPos.y : m_LastSnapCheckPos.x);
    // Recorded before this step moves the container, so the snap's own motion counts as movement
    // on the next call. The nearest item is updated ahead of CanSnap, which keeps
    // mOnSnapNearestChanged working during drags too.
    m_LastSnapCheckPos = {p.x, p.y, c->localPosition().z};
    if (moved) {
        UpdateNearestSnapItem();
    } else if (m_LeftSnapUpdateExtraCount >= 1) {
        --m_LeftSnapUpdateExtraCount;
        UpdateNearestSnapItem();
    }
    if (!CanSnap()) {
        m_CurSnapData.Clear();
        return;
    }
    const float velocity = Axis(scroll->velocity());
    UpdateCurSnapData();
    SnapData& snap = m_CurSnapData;
    if (snap.snapStatus != SnapStatus::SnapMoving) return;
    // Leftover inertia would add its own motion to the snap's steps.
    if (velocity != 0.0f) scroll->StopMovement();
    const float before = snap.curSnapVal;
    const float target = snap.targetSnapVal;
    snap.curSnapVal =
        Host::Mathf::SmoothDamp(before, target, m_SmoothDumpVel, m_SmoothDumpRate, Host::Time::DeltaTime());
    float next;
    if (immediate || std::fabs(target - snap.curSnapVal) < m_SnapFinishThreshold) {
        snap.snapStatus = SnapStatus::SnapMoveFinish;
        // The container has travelled only `before` so far, so the last step covers all that
        // remains: with a target of 120 and 50 done, it moves 70. An ordinary step moves just the
        // gain, 12 if curSnapVal went from 50 to 62.
        next = axis + target - before;
        if (mOnSnapItemFinished)
            if (QorLoopListViewItem* item = GetShownItemByItemIndex(m_CurSnapNearestItemIndex))
                mOnSnapItemFinished(this, item);
    } else {
        next = axis + (snap.curSnapVal - before);
    }
    float lo = 0.0f, hi = 0.0f;
    ScrollRange(0.0f, lo, hi);
    // Items near either end may be unable to reach the snap point. Progress is counted in
    // curSnapVal and not in the container's position, so the snap still finishes when the clamp
    // holds the container back.
    next = std::max(std::min(next, hi), lo);
    SetContainerAxis(next);
}

void QorLoopListView::FinishSnapImmediately() {
    // Goes through the usual conditions, so nothing moves while snapping is disabled or CanSnap
    // refuses.
    UpdateSnapMove(true);
}

void QorLoopListView::SetSnapTargetItemIndex(int itemIndex) {
    // Only records the request. The next UpdateSnapMove starts the motion, provided snapping is
    // enabled and possible and the item is shown by then.
    m_CurSnapData.snapStatus = SnapStatus::TargetHasSet;
    m_CurSnapData.snapTargetIndex = itemIndex;
    m_CurSnapData.isForceSnapTo = true;
}

// --- Animated move ---------------------------------------------------------------------------

void QorLoopListView::MoveToIndex(int index, LoopListAnimData animData) {
    // The whole record is replaced, so a callback or offset set on it is lost as well.
    if (!animData.IsCreated) animData = LoopListAnimData::New();
    m_AnimData = std::move(animData);
    m_TarIndex = index;
    m_Velocity = 0.0f;
    m_TargetPos = 0.0f;
    m_SetTargetPos = false;
    m_IsPlayingAnim = true;
    const float limit = m_IsVertList ? ViewPortHeight() : ViewPortWidth();
    if (m_AnimData.offset < 0.0f || m_AnimData.offset > limit) {
        D::Error("[QorLoopListView] offset invalid.");
        m_Offset = 0.0f;
    } else {
        m_Offset = m_AnimData.offset;
    }
    const bool arrived = IsArrived();
    const Host::Vector2 v = arrived ? Host::Vector2{} : AnimVelocity();
    Host::ScrollRect* scroll = m_ScrollRect.Get();
    if (!arrived && scroll) scroll->SetVelocity(v);
    // Zero means arrived or nothing to do. No scrolling would follow to bring OnScrollValueChanged
    // to the end of the move, so it is finished here.
    if (v == Host::Vector2{}) FinishAnim();
}

void QorLoopListView::OnScrollValueChanged() {
    if (!m_IsPlayingAnim) return;
    Host::ScrollRect* scroll = m_ScrollRect.Get();
    if (IsArrived()) {
        if (scroll) scroll->SetVelocity({});
        FinishAnim();
        return;
    }
    // Sets the speed anew at each scroll change, so the target speed replaces whatever inertia has
    // left of the last one.
    if (scroll) scroll->SetVelocity(AnimVelocity());
}

namespace {
float OnAnimAxis(const Host::Vector3& v, bool horizontal) {
    return horizontal ? v.x : v.y;
}
}  // namespace

bool QorLoopListView::IsArrived() {
    const Host::ScrollRect* scroll = m_ScrollRect.Get();
    const Host::RectTransform* vp = m_ViewPortRectTransform.Get();
    if (!scroll || !vp) return true;
    const Host::Vector2 np = scroll->normalizedPosition();
    // Content pulled a tenth or more past its range can't get any closer to the target, so the
    // move counts as over.
    if ((m_AnimData.isHorizontal ? np.x : np.y) <= -0.1f || np.y >= 1.1f || np.x >= 1.1f) return true;
    QorLoopListViewItem* item = GetShownItemByItemIndex(m_TarIndex);
    if (!item) return false;
    const float tarPos = OnAnimAxis(vp->position(), m_AnimData.isHorizontal);
    const float itemPos = OnAnimAxis(item->transform()->position(), m_AnimData.isHorizontal);
    // In world units: an offset of 50 at scale 2 asks for a gap of 100. With the viewport at 1000
    // and the item at 905 the error is 5, within the default tolerance of 10.
    return std::fabs(m_Offset * m_AnimData.scaleFactor + (itemPos - tarPos)) <= m_AnimData.minAnimDistance;
}

Host::Vector2 QorLoopListView::AnimVelocity() {
    QorLoopListViewItem* item = GetShownItemByItemIndex(m_TarIndex);
    float speed;
    if (!item) {
        // An item that isn't shown has no position to steer by, so only its index gives the
        // direction. With 20 to 30 shown and the default speed, index 5 gives -6000 and index 50
        // gives 6000.
        speed = m_TarIndex < ShownItemMinIndex() ? -m_AnimData.fastV : m_AnimData.fastV;
    } else {
        const Host::RectTransform* vp = m_ViewPortRectTransform.Get();
        const float tarPos = vp ? OnAnimAxis(vp->position(), m_AnimData.isHorizontal) : 0.0f;
        // Taken once per move, when the target is first seen among the shown items; MoveToIndex
        // clears the flag.
        if (!m_SetTargetPos) {
            m_TargetPos = OnAnimAxis(item->transform()->position(), m_AnimData.isHorizontal);
            m_SetTargetPos = true;
        }
        // Only the speed of the step counts.
        Host::Mathf::SmoothDamp(m_TargetPos, tarPos - m_Offset * m_AnimData.scaleFactor, m_Velocity,
                                m_AnimData.smoothTime, Host::Time::DeltaTime());
        // Keeps a fading speed from creeping: with minV at 10, -3 becomes -10. An exact 0 is left
        // alone, as MoveToIndex takes it for the end of the move.
        if (m_Velocity > -m_AnimData.minV && m_Velocity < 0.0f) m_Velocity = -m_AnimData.minV;
        if (m_Velocity > 0.0f && m_Velocity < m_AnimData.minV) m_Velocity = m_AnimData.minV;
        speed = m_Velocity;
    }
    return m_AnimData.isHorizontal ? Host::Vector2{speed, 0.0f} : Host::Vector2{0.0f, speed};
}

void QorLoopListView::FinishAnim() {
    // Cleared before the panel is placed, so that a scroll change caused by the placing is ignored
    // by OnScrollValueChanged. MovePanelToItemIndex then removes the remaining error.
    m_IsPlayingAnim = false;
    MovePanelToItemIndex(m_TarIndex, m_Offset);
    m_Offset = 0.0f;
    m_TarIndex = -1;
    // Copied, and called last, because the callback may start another MoveToIndex. That replaces
    // m_AnimData, function included, and sets a new index and offset which the resets above must
    // not wipe.
    const std::function<void()> callBack = m_AnimData.callBack;
    if (callBack) callBack();
}

}  // namespace Qor::UI
