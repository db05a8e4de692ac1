/*
 * Measures an item for the list that shows it and registers part of its fields for reflection.
 * Position and size are read live from the rect transform, while the parent list's arrangement
 * decides which edge the anchored position stands for. SetParent therefore has to come before any
 * measuring: without a list, the edges are worked out as for TopToBottom. The edge and size
 * methods give 0 when the object has no rect transform.
 */
#include "core/Runtime/UI/QorLoopListViewItem.h"

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/UI/QorLoopListView.h"
#include "host/object/GameObject.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"

namespace Qor::UI {

const Host::TypeRegistration QorLoopListViewItem::reflection_ =
    Host::RegisterType<QorLoopListViewItem>("Qor.UI.QorLoopListViewItem")
        .Base<Host::Behaviour>()
        .Field("UserIntData1", &QorLoopListViewItem::UserIntData1)
        .Field("UserIntData2", &QorLoopListViewItem::UserIntData2)
        .Field("UserStringData1", &QorLoopListViewItem::UserStringData1)
        .Field("UserStringData2", &QorLoopListViewItem::UserStringData2)
        .Field("StartPosOffset", &QorLoopListViewItem::StartPosOffset)
        .Field("Padding", &QorLoopListViewItem::Padding)
        .Field("ItemPrefabName", &QorLoopListViewItem::ItemPrefabName);

QorLoopListView* QorLoopListViewItem::Parent() const {
    return m_Parent.Get();
}

void QorLoopListViewItem::SetParent(QorLoopListView* list) {
    m_Parent = list;
}

Host::RectTransform* QorLoopListViewItem::CachedRectTransform() const {
    // Looked up on first use and kept. On an object whose transform is not a RectTransform the
    // cast gives null, so the lookup is repeated at the next call.
    if (!m_CachedRectTransform) m_CachedRectTransform = dynamic_cast<Host::RectTransform*>(transform());
    return m_CachedRectTransform.Get();
}

float QorLoopListViewItem::ItemSize() {
    const Host::RectTransform* rt = CachedRectTransform();
    if (!rt) return 0.0f;
    const QorLoopListView* list = Parent();
    // An item without a list falls to the width branch, even though its edges are then taken as
    // vertical.
    return list && list->IsVertList() ? rt->rect().height : rt->rect().width;
}

namespace {
ListItemArrangeType ArrangeOf(const QorLoopListView* list) {
    return list ? list->ArrangeType() : ListItemArrangeType::TopToBottom;
}
}  // namespace

float QorLoopListViewItem::TopY() {
    const Host::RectTransform* rt = CachedRectTransform();
    if (!rt) return 0.0f;
    switch (ArrangeOf(Parent())) {
        // The anchored position is the edge nearest the list's start, and the opposite edge is one
        // extent further on. With y = -200 and a height of 50, a TopToBottom item has its top at
        // -200 and its bottom at -250.
        case ListItemArrangeType::TopToBottom: return rt->anchoredPosition().y;
        case ListItemArrangeType::BottomToTop: return rt->anchoredPosition().y + rt->rect().height;
        default: return 0.0f;
    }
}

float QorLoopListViewItem::BottomY() {
    const Host::RectTransform* rt = CachedRectTransform();
    if (!rt) return 0.0f;
    switch (ArrangeOf(Parent())) {
        case ListItemArrangeType::TopToBottom: return rt->anchoredPosition().y - rt->rect().height;
        case ListItemArrangeType::BottomToTop: return rt->anchoredPosition().y;
        default: return 0.0f;
    }
}

float QorLoopListViewItem::LeftX() {
    const Host::RectTransform* rt = CachedRectTransform();
    if (!rt) return 0.0f;
    switch (ArrangeOf(Parent())) {
        case ListItemArrangeType::LeftToRight: return rt->anchoredPosition().x;
        case ListItemArrangeType::RightToLeft: return rt->anchoredPosition().x - rt->rect().width;
        default: return 0.0f;
    }
}

float QorLoopListViewItem::RightX() {
    const Host::RectTransform* rt = CachedRectTransform();
    if (!rt) return 0.0f;
    switch (ArrangeOf(Parent())) {
        case ListItemArrangeType::LeftToRight: return rt->anchoredPosition().x + rt->rect().width;
        case ListItemArrangeType::RightToLeft: return rt->anchoredPosition().x;
        default: return 0.0f;
    }
}

float QorLoopListViewItem::Offset() {
    const QorLoopListView* list = Parent();
    const Host::RectTransform* container = list ? list->ContainerTrans() : nullptr;
    const Host::Vector2 c = container ? container->anchoredPosition() : Host::Vector2{};
    switch (ArrangeOf(list)) {
        case ListItemArrangeType::LeftToRight: return LeftX() + c.x;
        // Container y grows as the list scrolls on, so it is taken off the item's depth: top at
        // -300 with the container at 120 gives 180.
        case ListItemArrangeType::TopToBottom: return -TopY() - c.y;
        default: D::Error("Not implement"); return 0.0f;
    }
}

void QorLoopListViewItem::ForceRebuildLayout() {
    if (Host::RectTransform* rt = CachedRectTransform()) Host::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

bool QorLoopListViewItem::IsInViewPort(float scaleFactor) {
    const QorLoopListView* list = Parent();
    if (!list || !list->IsVertList()) return true;
    const Host::RectTransform* rt = CachedRectTransform();
    const Host::RectTransform* vp = list->ViewPortRectTransform();
    if (!rt || !vp) return false;
    const float iy = rt->position().y;
    const float vy = vp->position().y;
    const float vh = vp->rect().height;
    const float ih = rt->rect().height;
    // Positions are in world space, so the local heights are scaled first. With the viewport at
    // 1000, heights of 600 and 100 and a scale of 1, the item's position has to lie between about
    // 500 and 1000; the 0.1 absorbs a small overshoot at the upper end.
    return iy - 0.1f >= vy - vh * scaleFactor + ih * scaleFactor && iy - 0.1f <= vy;
}

}  // namespace Qor::UI
