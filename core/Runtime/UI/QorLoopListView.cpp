/*
 * Shows a long or endless list with only the items near the viewport, taking them from pools
 * through a builder callback and releasing them as they scroll away. InitListView sets up the
 * scroll rect and the pools, then sets the count, which fills the view. Each Update recycles and
 * creates items at both ends until nothing changes. The shown items form one run of consecutive
 * indexes, on which lookups and placement rely. With scroll bar support the position manager
 * supplies item offsets and the total size; without it the run starts at the container's origin
 * and the container is shifted to compensate.
 */
#include "core/Runtime/UI/QorLoopListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Runtime/UI/EventTriggerListener.h"
#include "host/base/Log.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Scrollbar.h"

namespace Qor::UI {

namespace {
// The most passes one UpdateListView runs, so that a builder that never lets the list settle
// cannot freeze the frame.
constexpr int kMaxPasses = 9999;

// Depends on the numbering of the enum: the two vertical directions must keep the values below 2.
bool IsVertical(ListItemArrangeType t) {
    return static_cast<int>(t) < 2;
}
}  // namespace

QorLoopListView::QorLoopListView() = default;

QorLoopListView::~QorLoopListView() = default;

// --- Geometry --------------------------------------------------------------------------------

float QorLoopListView::Dir() const {
    // The sign in which the list advances along its axis. Going top to bottom, y falls, so the
    // item after one of size 100 with padding 10 sits at -110; multiplying an axis position by
    // this sign turns it into a distance from the start edge.
    return mArrangeType == ListItemArrangeType::TopToBottom || mArrangeType == ListItemArrangeType::RightToLeft ? -1.0f
                                                                                                                : 1.0f;
}

Host::Vector2 QorLoopListView::OnAxis(float axis, float cross) const {
    return m_IsVertList ? Host::Vector2{cross, axis} : Host::Vector2{axis, cross};
}

Host::Vector2 QorLoopListView::ContainerPos() const {
    const Host::RectTransform* c = m_ContainerTrans.Get();
    return c ? c->anchoredPosition() : Host::Vector2{};
}

// Changes only the coordinate along the list and keeps the other one, so a container placed
// off-centre stays there.
void QorLoopListView::SetContainerAxis(float axis) {
    Host::RectTransform* c = m_ContainerTrans.Get();
    if (!c) return;
    Host::Vector2 p = c->anchoredPosition();
    (m_IsVertList ? p.y : p.x) = axis;
    c->SetAnchoredPosition(p);
}

void QorLoopListView::SetItemPos(QorLoopListViewItem* item, float axis) {
    Host::RectTransform* rt = item->CachedRectTransform();
    if (!rt) return;
    // The cross coordinate comes from the item's own start offset, so placing an item along the
    // list also restores its sideways position.
    rt->SetAnchoredPosition(OnAxis(axis, item->StartPosOffset));
    const Host::Vector3 local = rt->localPosition();
    // Items are kept flat in the container; the test spares a write when the depth is already 0.
    if (local.z != 0.0f) rt->SetLocalPosition({local.x, local.y, 0.0f});
}

float QorLoopListView::ItemAxis(QorLoopListViewItem* item) const {
    const Host::RectTransform* rt = item->CachedRectTransform();
    return rt ? Axis(rt->anchoredPosition()) : 0.0f;
}

// Takes the item's corners through world space into the viewport's space, so that they can be
// compared with ViewEdges whatever the container's position. Corner 0 is the lower left and corner
// 2 the upper right. All edges are 0 when either rectangle is missing.
QorLoopListView::Edges QorLoopListView::ItemEdges(QorLoopListViewItem* item) const {
    const Host::RectTransform* rt = item->CachedRectTransform();
    const Host::RectTransform* vp = m_ViewPortRectTransform.Get();
    if (!rt || !vp) return {};
    const std::array<Host::Vector3, 4> world = rt->GetWorldCorners();
    const Host::Vector3 lb = vp->InverseTransformPoint(world[0]);
    const Host::Vector3 rt2 = vp->InverseTransformPoint(world[2]);
    return {rt2.y, lb.y, lb.x, rt2.x};
}

// Built from the corners ResetListView stored, not from a fresh measurement. A change of the
// viewport's size shows up here only after those corners have been taken again.
QorLoopListView::Edges QorLoopListView::ViewEdges() const {
    const auto& c = m_ViewPortRectLocalCorners;
    return {c[1].y, c[0].y, c[0].x, c[2].x};
}

// How far the end edge of the first item lies before the view's start edge, so a positive value
// means the item is wholly out of view. Top to bottom, with the view's top at 0 and the item's
// bottom at 350, the distance is 350; a recycle distance of 300 releases the item.
float QorLoopListView::FirstRecycleDistance(const Edges& f, const Edges& vp) const {
    switch (mArrangeType) {
        case ListItemArrangeType::TopToBottom: return f.bottom - vp.top;
        case ListItemArrangeType::BottomToTop: return vp.bottom - f.top;
        case ListItemArrangeType::LeftToRight: return vp.left - f.right;
        case ListItemArrangeType::RightToLeft: return f.left - vp.right;
    }
    return 0.0f;
}

// The counterpart at the other end: how far the start edge of the last item lies beyond the view's
// end. With the view's bottom at -600 and the item's top at -950, the distance is 350.
float QorLoopListView::LastRecycleDistance(const Edges& l, const Edges& vp) const {
    switch (mArrangeType) {
        case ListItemArrangeType::TopToBottom: return vp.bottom - l.top;
        case ListItemArrangeType::BottomToTop: return l.bottom - vp.top;
        case ListItemArrangeType::LeftToRight: return l.left - vp.right;
        case ListItemArrangeType::RightToLeft: return vp.left - l.right;
    }
    return 0.0f;
}

// How far the shown run reaches past the view's end, negative when it stops short of it. With the
// view's bottom at -600 and the last item's bottom at -700 it is 100, so a creation distance of
// 200 asks for another item.
float QorLoopListView::LastCreationDistance(const Edges& l, const Edges& vp) const {
    switch (mArrangeType) {
        case ListItemArrangeType::TopToBottom: return vp.bottom - l.bottom;
        case ListItemArrangeType::BottomToTop: return l.top - vp.top;
        case ListItemArrangeType::LeftToRight: return l.right - vp.right;
        case ListItemArrangeType::RightToLeft: return vp.left - l.left;
    }
    return 0.0f;
}

// How far the shown run reaches before the view's start. A negative value means the first item
// starts inside the view, which AdjustPanelPos uses to detect a gap there.
float QorLoopListView::FirstCreationDistance(const Edges& f, const Edges& vp) const {
    switch (mArrangeType) {
        case ListItemArrangeType::TopToBottom: return f.top - vp.top;
        case ListItemArrangeType::BottomToTop: return vp.bottom - f.bottom;
        case ListItemArrangeType::LeftToRight: return vp.left - f.left;
        case ListItemArrangeType::RightToLeft: return f.right - vp.right;
    }
    return 0.0f;
}

// Puts the pivot on the edge where the list starts, so an item's anchored position is that of its
// start edge and a change of size extends it in the list's direction. The cross component is kept.
void QorLoopListView::AdjustPivot(Host::RectTransform* rt) const {
    if (!rt) return;
    Host::Vector2 p = rt->pivot();
    switch (mArrangeType) {
        case ListItemArrangeType::TopToBottom: p.y = 1; break;
        case ListItemArrangeType::BottomToTop: p.y = 0; break;
        case ListItemArrangeType::LeftToRight: p.x = 0; break;
        case ListItemArrangeType::RightToLeft: p.x = 1; break;
    }
    rt->SetPivot(p);
}

// Both anchors go to the parent's start edge along the list, so position 0 means the start and the
// size does not stretch with the parent. The cross anchors are kept, which lets an item stretch
// sideways.
void QorLoopListView::AdjustAnchor(Host::RectTransform* rt) const {
    if (!rt) return;
    Host::Vector2 lo = rt->anchorMin();
    Host::Vector2 hi = rt->anchorMax();
    switch (mArrangeType) {
        case ListItemArrangeType::TopToBottom: lo.y = hi.y = 1; break;
        case ListItemArrangeType::BottomToTop: lo.y = hi.y = 0; break;
        case ListItemArrangeType::LeftToRight: lo.x = hi.x = 0; break;
        case ListItemArrangeType::RightToLeft: lo.x = hi.x = 1; break;
    }
    rt->SetAnchorMin(lo);
    rt->SetAnchorMax(hi);
}

float QorLoopListView::ViewPortWidth() const {
    const Host::RectTransform* vp = m_ViewPortRectTransform.Get();
    return vp ? vp->rect().width : 0.0f;
}

float QorLoopListView::ViewPortHeight() const {
    const Host::RectTransform* vp = m_ViewPortRectTransform.Get();
    return vp ? vp->rect().height : 0.0f;
}

bool QorLoopListView::IsRolling() const {
    const Host::ScrollRect* scroll = m_ScrollRect.Get();
    // The velocity is compared squared, so the limit corresponds to a speed of 0.00001.
    return scroll && scroll->velocity().SqrMagnitude() >= 1e-10f;
}

// Gives 0 both when item 0 comes first and when nothing is shown, so callers that must tell these
// apart need ShownItemCount. ShowItemMaxIndex works the same way.
int QorLoopListView::ShownItemMinIndex() const {
    const QorLoopListViewItem* f = First();
    return f ? f->ItemIndex : 0;
}

int QorLoopListView::ShowItemMaxIndex() const {
    const QorLoopListViewItem* l = Last();
    return l ? l->ItemIndex : 0;
}

Host::Vector3 QorLoopListView::GetItemCornerPosInViewPort(QorLoopListViewItem* item, ItemCornerEnum corner) const {
    const Host::RectTransform* vp = m_ViewPortRectTransform.Get();
    const Host::RectTransform* rt = item ? item->CachedRectTransform() : nullptr;
    if (!vp || !rt) return {};
    // The corner's numeric value is the index into the corner array, so the enum must keep the
    // array's order.
    return vp->InverseTransformPoint(rt->GetWorldCorners()[static_cast<int>(corner)]);
}

// --- Set-up ----------------------------------------------------------------------------------

void QorLoopListView::InitListView(int itemTotalCount, OnGetItemByIndex onGetItemByIndex,
                                   const LoopListViewInitParam* initParam) {
    if (initParam) {
        m_DistanceForRecycle0 = initParam->distanceForRecycle0;
        m_DistanceForNew0 = initParam->distanceForNew0;
        m_DistanceForRecycle1 = initParam->distanceForRecycle1;
        m_DistanceForNew1 = initParam->distanceForNew1;
        m_SmoothDumpRate = initParam->smoothDumpRate;
        m_SnapFinishThreshold = initParam->snapFinishThreshold;
        m_SnapVecThreshold = initParam->snapVecThreshold;
        m_ItemDefaultWithPaddingSize = initParam->itemDefaultWithPaddingSize;
    }
    Host::ScrollRect* scroll = GetComponent<Host::ScrollRect>();
    m_ScrollRect = scroll;
    // Stops here without a scroll rect: no pools are made, the builder is not stored and the list
    // does not become initialized, so Update does nothing.
    if (!scroll) {
        Host::Log::Error("ListView Init Failed! ScrollRect component not found!");
        return;
    }
    // The listener is added once, so a repeated call does not handle each scroll change twice.
    if (m_ValueChangedListener == 0)
        m_ValueChangedListener = scroll->onValueChanged().Add(this, [this](Host::Vector2) { OnScrollValueChanged(); });
    // A new item starts less than the creation distance, plus the padding, beyond the view. A
    // larger recycle distance keeps it from being released as soon as it may be, which would have
    // the list make and drop the same item over and over.
    if (m_DistanceForRecycle0 <= m_DistanceForNew0)
        Host::Log::Error("mDistanceForRecycle0 should be bigger than mDistanceForNew0");
    if (m_DistanceForRecycle1 <= m_DistanceForNew1)
        Host::Log::Error("mDistanceForRecycle1 should be bigger than mDistanceForNew1");
    m_CurSnapData.Clear();
    m_ItemPosMgr = std::make_unique<ItemPosMgr>(m_ItemDefaultWithPaddingSize);
    m_ScrollRectTransform = dynamic_cast<Host::RectTransform*>(scroll->transform());
    m_ContainerTrans = scroll->content();
    m_ViewPortRectTransform = scroll->viewport();
    using Visibility = Host::ScrollRect::ScrollbarVisibility;
    if (scroll->horizontalScrollbar() &&
        scroll->horizontalScrollbarVisibility() == Visibility::AutoHideAndExpandViewport)
        Host::Log::Error("ScrollRect.horizontalScrollbarVisibility cannot be set to AutoHideAndExpandViewport");
    if (scroll->verticalScrollbar() && scroll->verticalScrollbarVisibility() == Visibility::AutoHideAndExpandViewport)
        Host::Log::Error("ScrollRect.verticalScrollbarVisibility cannot be set to AutoHideAndExpandViewport");
    // Needed by what follows: the choice of scroll bar and the placement along the axis read this
    // flag.
    m_IsVertList = IsVertical(mArrangeType);
    scroll->SetVertical(m_IsVertList);
    scroll->SetHorizontal(!m_IsVertList);
    // The list's motion rides on the scroll rect's glide: flings, snaps and the animated move.
    scroll->SetInertia(true);
    SetScrollbarListener();
    AdjustPivot(m_ViewPortRectTransform.Get());
    AdjustAnchor(m_ContainerTrans.Get());
    AdjustContainerPivot(m_ContainerTrans.Get());
    // Runs after the container is known, because the pools are given it as the parent of their
    // items.
    InitItemPool();
    m_OnGetItemByIndex = std::move(onGetItemByIndex);
    if (m_ListViewInitialized) Host::Log::Error("LoopListView2.InitListView method can be called only once.");
    m_ListViewInitialized = true;
    // Comes before the count is set, since filling the list compares items with the viewport
    // corners stored here.
    ResetListView(true);
    SetListItemCount(itemTotalCount, true);
}

void QorLoopListView::SetScrollbarListener() {
    m_ScrollBarClickEventListener = nullptr;
    const Host::ScrollRect* scroll = m_ScrollRect.Get();
    Host::Scrollbar* bar = !scroll        ? nullptr
                           : m_IsVertList ? scroll->verticalScrollbar()
                                          : scroll->horizontalScrollbar();
    if (!bar) return;
    auto* listener = bar->gameObject()->GetOrAddComponent<EventTriggerListener>();
    m_ScrollBarClickEventListener = listener;
    // The handlers live on the scroll bar's object, which may outlast the list. They hold a
    // reference that turns null instead of a bare pointer to the list. Pressing the bar asks for
    // at least one more snap update, and letting go drops the current snap target.
    Host::Ref<QorLoopListView> self(this);
    listener->AddListener(EventTriggerType::Down, [self](Host::GameObject*, Host::PointerEventData&) {
        if (QorLoopListView* list = self.Get())
            list->m_LeftSnapUpdateExtraCount = std::max(list->m_LeftSnapUpdateExtraCount, 1);
    });
    listener->AddListener(EventTriggerType::Up, [self](Host::GameObject*, Host::PointerEventData&) {
        if (QorLoopListView* list = self.Get()) list->m_CurSnapData.Clear();
    });
}

void QorLoopListView::InitItemPool() {
    for (ItemPrefabConfData& data : mItemPrefabDataList) {
        Host::GameObject* prefab = data.mItemPrefab.Get();
        // A missing prefab, a repeated name or a prefab without a rectangle is logged and passed
        // over; the remaining prefabs still get their pools.
        if (!prefab) {
            Host::Log::Error("A item prefab is null ");
            continue;
        }
        const std::string name = prefab->name();
        if (m_ItemPoolDict.contains(name)) {
            Host::Log::Error("A item prefab with name " + name + " has existed!");
            continue;
        }
        auto* rt = dynamic_cast<Host::RectTransform*>(prefab->transform());
        if (!rt) {
            Host::Log::Error("RectTransform component is not found in the prefab " + name);
            continue;
        }
        // The prefab itself is adjusted and given the item component before the pool is
        // initialized, so that items made from it start out with the right anchors and pivot.
        AdjustAnchor(rt);
        AdjustPivot(rt);
        prefab->GetOrAddComponent<QorLoopListViewItem>();
        auto pool = std::make_unique<ItemPool>();
        pool->Init(prefab, data.mPadding, data.mStartPosOffset, data.mInitCreateCount, m_ContainerTrans.Get());
        // The dictionary holds a plain pointer while the list owns the pool. Moving the owner into
        // the list does not move the pool, so the pointer stays valid for as long as the list
        // keeps it.
        m_ItemPoolDict[name] = pool.get();
        m_ItemPoolList.push_back(std::move(pool));
    }
}

void QorLoopListView::ResetListView(bool resetPos) {
    // The corners are taken even when the position is kept, so this is also the way to pick up a
    // new viewport size.
    if (const Host::RectTransform* vp = m_ViewPortRectTransform.Get())
        m_ViewPortRectLocalCorners = vp->GetLocalCorners();
    if (resetPos)
        if (Host::RectTransform* c = m_ContainerTrans.Get()) {
            c->SetAnchoredPosition({0, 0});
            const Host::Vector3 local = c->localPosition();
            c->SetLocalPosition({local.x, local.y, 0});
        }
    m_LeftSnapUpdateExtraCount = std::max(m_LeftSnapUpdateExtraCount, 1);
}

// --- Items -----------------------------------------------------------------------------------

QorLoopListViewItem* QorLoopListView::NewListViewItem(const std::string& itemPrefabName) {
    // Meant for the builder, which names the prefab it wants; an unknown name gives null. The
    // item's scale, position and rotation are reset because a pooled one may still carry those of
    // its last use.
    const auto found = m_ItemPoolDict.find(itemPrefabName);
    if (found == m_ItemPoolDict.end()) return nullptr;
    QorLoopListViewItem* item = found->second->GetItem();
    if (!item) return nullptr;
    if (Host::RectTransform* rt = item->CachedRectTransform()) {
        if (rt->parent() != m_ContainerTrans.Get()) rt->SetParent(m_ContainerTrans.Get(), false);
        rt->SetLocalScale({1, 1, 1});
        rt->SetAnchoredPosition({0, 0});
        const Host::Vector3 local = rt->localPosition();
        rt->SetLocalPosition({local.x, local.y, 0});
        rt->SetLocalEulerAngles({0, 0, 0});
    }
    item->SetParent(this);
    return item;
}

QorLoopListViewItem* QorLoopListView::GetNewItemByIndex(int index) {
    // A negative index reaches the builder only without scroll bar support, and the upper limit
    // applies only to a count of at least 1. With a count of 5, index 5 is refused; with a count
    // of -1, both 5 and -3 are passed on.
    if (index < 0 && mSupportScrollBar) return nullptr;
    if (m_ItemTotalCount >= 1 && index >= m_ItemTotalCount) return nullptr;
    if (!m_OnGetItemByIndex) return nullptr;
    // Counts the builder calls under way. The destructor lowers the count on every way out, also
    // when the builder throws, and nested calls are counted one by one.
    struct InsideBuilder {
        int& depth;
        ~InsideBuilder() { --depth; }
    } inside{++m_BuilderDepth};
    QorLoopListViewItem* item = m_OnGetItemByIndex(this, index);
    if (!Host::IsAlive(item)) return nullptr;
    item->ItemIndex = index;
    // Marks the item with the current update, which keeps UpdateOnePass from recycling it in the
    // same update that made it.
    item->ItemCreatedCheckFrameCount = m_ListUpdateCheckFrameCount;
    return item;
}

// Keeps the builder from calling operations that release or rearrange the shown items. Callers
// such as UpdateOnePass hold pointers to the first and last item across the builder call and go on
// using them afterwards.
bool QorLoopListView::RefusedInsideBuilder(const char* operation) const {
    if (m_BuilderDepth == 0) return false;
    Host::Log::Error(std::string("[QorLoopListView] ") + operation + " cannot be called from the item builder.");
    return true;
}

// Hands the item to the pool of its prefab and leaves the shown list alone, so callers must remove
// or replace the entry. MovePanelToItemIndex, RebuildShown and Update run ClearAllTmpRecycledItem
// only after their new items have been taken; keep that order.
void QorLoopListView::RecycleItemTmp(QorLoopListViewItem* item) {
    if (!item || item->ItemPrefabName.empty()) return;
    const auto found = m_ItemPoolDict.find(item->ItemPrefabName);
    if (found != m_ItemPoolDict.end()) found->second->RecycleItem(item);
}

void QorLoopListView::RecycleAllItem() {
    for (const Host::Ref<QorLoopListViewItem>& item : m_ItemList) RecycleItemTmp(item.Get());
    m_ItemList.clear();
}

void QorLoopListView::ClearAllTmpRecycledItem() {
    for (const std::unique_ptr<ItemPool>& pool : m_ItemPoolList) pool->ClearTmpRecycledItem();
}

// Appends without clearing the list first, and adds null for a prefab that is gone.
void QorLoopListView::GetItemPrefabs(std::vector<Host::GameObject*>& list) const {
    for (const ItemPrefabConfData& data : mItemPrefabDataList) list.push_back(data.mItemPrefab.Get());
}

ItemPrefabConfData* QorLoopListView::GetItemPrefabConfData(const std::string& templateName) {
    for (ItemPrefabConfData& data : mItemPrefabDataList) {
        const Host::GameObject* prefab = data.mItemPrefab.Get();
        if (!prefab) {
            Host::Log::Error("A item prefab is null ");
            continue;
        }
        if (prefab->name() == templateName) return &data;
    }
    return nullptr;
}

QorLoopListViewItem* QorLoopListView::GetShownItemByItemIndex(int itemIndex) const {
    const QorLoopListViewItem* f = First();
    if (!f) return nullptr;
    // Consecutive indexes make this a subtraction: with item 7 shown first, item 9 is in slot 2.
    // An index outside the run gives null.
    const int k = itemIndex - f->ItemIndex;
    if (k < 0 || k >= ShownItemCount()) return nullptr;
    return m_ItemList[k].Get();
}

// The index is a position in the shown run, not an item index: 0 is the first item shown, whatever
// its number.
QorLoopListViewItem* QorLoopListView::GetShownItemByIndex(int index) const {
    if (index < 0 || index >= ShownItemCount()) return nullptr;
    return m_ItemList[index].Get();
}

int QorLoopListView::GetIndexInShownItemList(const QorLoopListViewItem* item) const {
    if (!item) return -1;
    for (int k = 0; k < ShownItemCount(); ++k)
        if (m_ItemList[k].Get() == item) return k;
    return -1;
}

void QorLoopListView::RefreshAllItemData(const std::function<void(QorLoopListViewItem*)>& callBack) {
    if (!callBack) return;
    for (const Host::Ref<QorLoopListViewItem>& ref : m_ItemList)
        if (QorLoopListViewItem* item = ref.Get()) callBack(item);
}

void QorLoopListView::DoActionForEachShownItem(
    const std::function<void(QorLoopListViewItem*, const Host::Any&)>& action, const Host::Any& param) {
    if (!action) return;
    // A slot whose item is gone is passed to the action as null, whereas RefreshAllItemData skips
    // it.
    for (const Host::Ref<QorLoopListViewItem>& ref : m_ItemList) action(ref.Get(), param);
}

// --- Item count and jumps ----------------------------------------------------------------------

void QorLoopListView::SetListItemCount(int itemCount, bool resetPos) {
    if (RefusedInsideBuilder("SetListItemCount")) return;
    // Setting the same count again changes nothing, so this call does not refresh items whose data
    // changed; RefreshAllShownItem does.
    if (itemCount == m_ItemTotalCount) return;
    m_CurSnapData.Clear();
    m_ItemTotalCount = itemCount;
    // A negative count means an endless list, for which no total size exists. A later count of 0
    // or more does not turn the support on again here.
    if (itemCount < 0) mSupportScrollBar = false;
    if (m_ItemPosMgr) m_ItemPosMgr->SetItemMaxCount(itemCount >= 0 && mSupportScrollBar ? itemCount : 0);
    if (itemCount == 0) {
        m_NeedCheckNextMaxItem = m_NeedCheckNextMinItem = false;
        m_CurReadyMaxItemIndex = m_CurReadyMinItemIndex = 0;
        RecycleAllItem();
        ClearAllTmpRecycledItem();
        UpdateContentSize();
        return;
    }
    if (m_CurReadyMaxItemIndex >= itemCount) m_CurReadyMaxItemIndex = itemCount - 1;
    m_LeftSnapUpdateExtraCount = 1;
    // An end found earlier may no longer be the end, so the builder may be asked again beyond both
    // sides.
    m_NeedCheckNextMaxItem = m_NeedCheckNextMinItem = true;
    if (resetPos || m_ItemList.empty()) {
        MovePanelToItemIndex(0, 0);
        return;
    }
    // The shown items all still exist, so they stay and only size and positions are brought up to
    // date. With items 5 to 12 shown, a new count of 20 ends here; a count of 10 goes on to jump
    // to item 9.
    if (itemCount - 1 >= ShowItemMaxIndex()) {
        UpdateContentSize();
        UpdateAllShownItemsPos();
        return;
    }
    MovePanelToItemIndex(itemCount - 1, 0);
}

void QorLoopListView::MovePanelToItemIndex(int itemIndex, float offset) {
    if (RefusedInsideBuilder("MovePanelToItemIndex")) return;
    // Movement and snapping end even when the index turns out to be unusable, because the checks
    // come after this.
    if (Host::ScrollRect* scroll = m_ScrollRect.Get()) scroll->StopMovement();
    m_CurSnapData.Clear();
    if (itemIndex < 0 || m_ItemTotalCount == 0) return;
    const float v = ViewPortSize();
    offset = std::clamp(offset, 0.0f, std::max(v, 0.0f));
    // The item is placed where the container is scrolled to now, not the container where the item
    // belongs. Top to bottom, a container at y = 300 gives 300 scrolled, and with an offset of 20
    // the item goes to -320, which is 20 below the view's top.
    const float scrolled = std::max(-Dir() * Axis(ContainerPos()), 0.0f);
    const float axis = Dir() * (scrolled + offset);
    RecycleAllItem();
    if (m_ItemTotalCount >= 1 && itemIndex >= m_ItemTotalCount) itemIndex = m_ItemTotalCount - 1;
    QorLoopListViewItem* item = GetNewItemByIndex(itemIndex);
    // If the builder gives nothing, the list stays empty, as the old items have already been
    // released.
    if (!item) {
        ClearAllTmpRecycledItem();
        return;
    }
    SetItemPos(item, axis);
    if (mSupportScrollBar) SetItemSize(itemIndex, item->ItemSize(), item->Padding);
    m_ItemList.emplace_back(item);
    UpdateContentSize();
    // Fills one view length beyond each edge, so that AdjustPanelPos can see whether the content
    // runs out there. The recycle distances are 100 larger, which keeps the fresh items in place.
    UpdateListView(v + 100, v + 100, v, v);
    // Needs the filled run, because it measures the first and the last item to close a gap at
    // either end.
    AdjustPanelPos();
    ClearAllTmpRecycledItem();
}

void QorLoopListView::AdjustPanelPos() {
    if (m_ItemList.empty()) return;
    UpdateAllShownItemsPos();
    const float v = ViewPortSize();
    const float content = GetContentPanelSize();
    const Edges vp = ViewEdges();
    // Undoes an earlier centring, so that the viewport is back at its normal place if the content
    // has since outgrown it.
    if (mArrangeType == ListItemArrangeType::LeftToRight && m_ItemCenterIfNotEnough)
        if (Host::RectTransform* view = m_ViewPortRectTransform.Get()) {
            view->SetAnchoredPosition({0, 0});
            const Host::Vector3 local = view->localPosition();
            view->SetLocalPosition({local.x, local.y, 0});
        }
    QorLoopListViewItem* f = First();
    // How far the first item starts before the viewport's start edge.
    const float firstOver = FirstCreationDistance(ItemEdges(f), vp);
    // The content is longer than the view and reaches its start edge, so only the far end can show
    // a gap.
    if (content > v && firstOver >= 0.0f) {
        QorLoopListViewItem* l = Last();
        const float gap = -LastCreationDistance(ItemEdges(l), vp);
        if (gap > 0.0f) {
            // Moving the first item by the gap makes UpdateAllShownItemsPos see it away from its
            // proper place, put it back and shift the container by the same amount. If the last
            // item ends 120 above the view's bottom, the container moves down by 120 and the gap
            // closes.
            SetItemPos(f, ItemAxis(f) + Dir() * gap);
            UpdateAllShownItemsPos();
        }
        return;
    }
    // Either everything fits or the run starts inside the view, so the first shown item goes to
    // the view's start. If that item belongs at -330, the last call below sets it there and moves
    // the container from 0 to 330, which leaves it in the same place on screen.
    SetContainerAxis(0.0f);
    if (content <= v && mArrangeType == ListItemArrangeType::LeftToRight && m_ItemCenterIfNotEnough)
        if (Host::RectTransform* view = m_ViewPortRectTransform.Get())
            view->SetAnchoredPosition({(v - content) * 0.5f, view->anchoredPosition().y});
    SetItemPos(f, 0.0f);
    UpdateAllShownItemsPos();
}

// --- Filling and recycling ---------------------------------------------------------------------

void QorLoopListView::Update() {
    if (!m_ListViewInitialized) return;
    Host::ScrollRect* scroll = m_ScrollRect.Get();
    if (m_NeedAdjustVec) {
        m_NeedAdjustVec = false;
        // Restores the velocity saved when a drag was restarted, but only while the scroll rect
        // still moves the same way; a stop or a reversal since then is left alone.
        if (scroll && Axis(scroll->velocity()) * Axis(m_AdjustedVec) > 0.0f) scroll->SetVelocity(m_AdjustedVec);
    }
    if (mSupportScrollBar && m_ItemPosMgr) m_ItemPosMgr->Update(false);
    UpdateSnapMove(false);
    // Runs after the snap move, so that items are recycled and created for the position the
    // container has reached in this frame.
    UpdateListView(m_DistanceForRecycle0, m_DistanceForRecycle1, m_DistanceForNew0, m_DistanceForNew1);
    ClearAllTmpRecycledItem();
    // Recorded last, so that the next frame's velocity covers the container's movement since the
    // end of this update.
    if (const Host::RectTransform* c = m_ContainerTrans.Get()) {
        const Host::Vector2 p = c->anchoredPosition();
        m_LastFrameContainerPos = {p.x, p.y, c->localPosition().z};
    }
}

void QorLoopListView::UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                                     float distanceForNew1) {
    // Raised once per call and not per pass, so items made in any pass of this call are spared
    // from recycling until the next one.
    ++m_ListUpdateCheckFrameCount;
    int left = kMaxPasses;
    while (true) {
        if (--left == 0) {
            Host::Log::Error(std::string(m_IsVertList ? "UpdateListView Vertical" : "UpdateListView  Horizontal") +
                             " while loop " + std::to_string(kMaxPasses) + " times! something is wrong!");
            return;
        }
        if (!UpdateOnePass(distanceForRecycle0, distanceForRecycle1, distanceForNew0, distanceForNew1)) return;
    }
}

bool QorLoopListView::UpdateOnePass(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                                    float distanceForNew1) {
    // Makes at most one change, then returns true to be run again, so each decision uses freshly
    // measured edges. False means that neither end needs anything more.
    if (m_ItemTotalCount == 0) {
        RecycleAllItem();
        return false;
    }
    if (m_ItemList.empty()) return ShowFirstItem();
    const Edges vp = ViewEdges();
    QorLoopListViewItem* f = First();
    // The first item was destroyed from outside; its slot is dropped and the next pass looks at
    // the one behind it.
    if (!f) {
        m_ItemList.erase(m_ItemList.begin());
        return true;
    }
    if (f->ItemCreatedCheckFrameCount != m_ListUpdateCheckFrameCount &&
        FirstRecycleDistance(ItemEdges(f), vp) > distanceForRecycle0) {
        m_ItemList.erase(m_ItemList.begin());
        RecycleItemTmp(f);
        // Without scroll bar support the content size is the sum of the shown items, so it shrinks
        // with each release. With it, the position manager still counts the released item and
        // nothing has to move.
        if (!mSupportScrollBar) {
            UpdateContentSize();
            CheckIfNeedUpdateItemPos();
        }
        return true;
    }
    QorLoopListViewItem* l = Last();
    if (!l) {
        m_ItemList.pop_back();
        return true;
    }
    if (l->ItemCreatedCheckFrameCount != m_ListUpdateCheckFrameCount &&
        LastRecycleDistance(ItemEdges(l), vp) > distanceForRecycle1) {
        m_ItemList.pop_back();
        RecycleItemTmp(l);
        if (!mSupportScrollBar) {
            UpdateContentSize();
            CheckIfNeedUpdateItemPos();
        }
        return true;
    }
    if (LastCreationDistance(ItemEdges(l), vp) < distanceForNew1) {
        // The ready indexes mark how far the builder is known to have items. Showing an item
        // beyond the mark moves it and allows the builder to be asked for more.
        if (l->ItemIndex > m_CurReadyMaxItemIndex) {
            m_CurReadyMaxItemIndex = l->ItemIndex;
            m_NeedCheckNextMaxItem = true;
        }
        const int next = l->ItemIndex + 1;
        if (next <= m_CurReadyMaxItemIndex || m_NeedCheckNextMaxItem) {
            QorLoopListViewItem* item = GetNewItemByIndex(next);
            // The builder has no further item, so the end is remembered and it is not asked again
            // on each pass. A change of the count, or showing a later item, lifts this.
            if (!item) {
                m_NeedCheckNextMaxItem = false;
                m_CurReadyMaxItemIndex = l->ItemIndex;
                CheckIfNeedUpdateItemPos();
            } else {
                if (m_CurReadyMaxItemIndex < next) m_CurReadyMaxItemIndex = next;
                if (mSupportScrollBar) SetItemSize(next, item->ItemSize(), item->Padding);
                m_ItemList.emplace_back(item);
                // The next item starts where the last one and its padding end: top to bottom,
                // after an item at -400 with size 100 and padding 10, it goes to -510.
                SetItemPos(item, ItemAxis(l) + Dir() * (l->ItemSize() + l->Padding));
                UpdateContentSize();
                CheckIfNeedUpdateItemPos();
                return true;
            }
        }
    }
    // Looked up again, because the builder may have run in the branch above.
    f = First();
    if (f && FirstCreationDistance(ItemEdges(f), vp) < distanceForNew0) {
        if (f->ItemIndex < m_CurReadyMinItemIndex) {
            m_CurReadyMinItemIndex = f->ItemIndex;
            m_NeedCheckNextMinItem = true;
        }
        const int prev = f->ItemIndex - 1;
        if (prev >= m_CurReadyMinItemIndex || m_NeedCheckNextMinItem) {
            QorLoopListViewItem* item = GetNewItemByIndex(prev);
            // Reached at item 0 with scroll bar support, since index -1 is refused before the
            // builder is asked; the start of the list is then remembered.
            if (!item) {
                m_NeedCheckNextMinItem = false;
                m_CurReadyMinItemIndex = f->ItemIndex;
            } else {
                if (m_CurReadyMinItemIndex > prev) m_CurReadyMinItemIndex = prev;
                if (mSupportScrollBar) SetItemSize(prev, item->ItemSize(), item->Padding);
                m_ItemList.emplace(m_ItemList.begin(), item);
                // Goes before the first item by the new item's own size and padding: with the
                // first at -100, size 80 and padding 10, it lands at -10. Should that put it
                // before the container's start, CheckIfNeedUpdateItemPos lays the run out again.
                SetItemPos(item, ItemAxis(f) - Dir() * (item->ItemSize() + item->Padding));
                UpdateContentSize();
                CheckIfNeedUpdateItemPos();
                return true;
            }
        }
    }
    return false;
}

bool QorLoopListView::ShowFirstItem() {
    // Starts the run at the current scroll position. With scroll bar support the position manager
    // tells which item lies there and where it begins; without it, item 0 is placed at that spot.
    // Returning false when the builder gives nothing ends the update loop.
    const float scrolled = std::max(-Dir() * Axis(ContainerPos()), 0.0f);
    int index = 0;
    float pos = scrolled;
    if (mSupportScrollBar) GetPlusItemIndexAndPosAtGivenPos(scrolled, index, pos);
    QorLoopListViewItem* item = GetNewItemByIndex(index);
    if (!item) return false;
    if (mSupportScrollBar) SetItemSize(index, item->ItemSize(), item->Padding);
    m_ItemList.emplace_back(item);
    SetItemPos(item, Dir() * pos);
    UpdateContentSize();
    return true;
}

// --- Content size and layout -------------------------------------------------------------------

void QorLoopListView::SetItemSize(int itemIndex, float itemSize, float padding) {
    // The position manager stores sizes with the padding included, so that offsets add up
    // directly.
    if (m_ItemPosMgr && itemIndex >= 0 && itemIndex < m_ItemTotalCount)
        m_ItemPosMgr->SetItemSize(itemIndex, itemSize + padding);
    // Remembers the padding of the highest index measured so far, which GetContentPanelSize takes
    // off the total.
    if (itemIndex >= m_LastItemIndex) {
        m_LastItemIndex = itemIndex;
        m_LastItemPadding = padding;
    }
}

float QorLoopListView::GetItemPos(int itemIndex) {
    if (!m_ItemPosMgr || itemIndex < 0 || itemIndex >= m_ItemTotalCount) return 0.0f;
    return m_ItemPosMgr->GetItemPos(itemIndex);
}

void QorLoopListView::GetPlusItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos) {
    // These results hold when there is no position manager: the first item, at the start.
    index = 0;
    itemPos = 0.0f;
    if (m_ItemPosMgr) m_ItemPosMgr->GetItemIndexAndPosAtGivenPos(pos, index, itemPos);
}

float QorLoopListView::GetContentPanelSize() {
    if (mSupportScrollBar) {
        // The last item's padding is not part of the content: 100 items of size 50 with padding 10
        // add up to 6000 and give 5990.
        const float total = m_ItemPosMgr ? m_ItemPosMgr->totalSize : 0.0f;
        return total > 0.0f ? std::max(total - m_LastItemPadding, 0.0f) : 0.0f;
    }
    if (m_ItemList.empty()) return 0.0f;
    float size = 0.0f;
    // Only the shown items count here, the last one without its padding: three items of size 50
    // with padding 10 give 60 + 60 + 50 = 170.
    for (std::size_t k = 0; k + 1 < m_ItemList.size(); ++k)
        if (QorLoopListViewItem* item = m_ItemList[k].Get()) size += item->ItemSizeWithPadding();
    if (QorLoopListViewItem* l = Last()) size += l->ItemSize();
    return size;
}

void QorLoopListView::UpdateContentSize() {
    Host::RectTransform* c = m_ContainerTrans.Get();
    if (!c) return;
    const float size = GetContentPanelSize();
    const Host::Rect r = c->rect();
    // Called after nearly every change to the run, so an unchanged size is not applied again.
    if ((m_IsVertList ? r.height : r.width) == size) return;
    c->SetSizeWithCurrentAnchors(
        m_IsVertList ? Host::RectTransform::Axis::Vertical : Host::RectTransform::Axis::Horizontal, size);
}

void QorLoopListView::CheckIfNeedUpdateItemPos() {
    QorLoopListViewItem* f = First();
    QorLoopListViewItem* l = Last();
    if (!f || !l) return;
    const float content = GetContentPanelSize();
    // Distances from the container's start edge along the list's direction.
    const float firstStart = Dir() * ItemAxis(f);
    const float lastEnd = Dir() * ItemAxis(l) + l->ItemSize();
    // The run is laid out again when it starts before the container, when the first available item
    // is not at the very start, when the content is too short for the last item, or when the last
    // available item does not end exactly with the content.
    if (firstStart < 0.0f || (f->ItemIndex == m_CurReadyMinItemIndex && firstStart != 0.0f) || content < lastEnd ||
        (l->ItemIndex == m_CurReadyMaxItemIndex && content != lastEnd))
        UpdateAllShownItemsPos();
}

void QorLoopListView::UpdateAllShownItemsPos() {
    QorLoopListViewItem* f = First();
    if (!f) return;
    Host::RectTransform* c = m_ContainerTrans.Get();
    if (!c) return;
    // A layout group on the container places the items itself.
    if (c->gameObject()->GetComponent<Host::HorizontalOrVerticalLayoutGroup>()) {
        // Moving each item to the end in run order gives the children the order of the list, which
        // is what the layout group follows.
        for (const Host::Ref<QorLoopListViewItem>& ref : m_ItemList)
            if (QorLoopListViewItem* item = ref.Get()) item->transform()->SetAsLastSibling();
        c->SetAnchoredPosition({0, 0});
        return;
    }
    const float dt = Host::Time::DeltaTime();
    const Host::Vector2 now = c->anchoredPosition();
    // The velocity is taken before the container is shifted below, so the correction does not
    // count as movement. A container that moved 12 in 0.02 seconds gives 600 per second; a frame
    // time of 0 gives no velocity.
    m_AdjustedVec =
        dt > 0.0f ? Host::Vector2{(now.x - m_LastFrameContainerPos.x) / dt, (now.y - m_LastFrameContainerPos.y) / dt}
                  : Host::Vector2{};
    // Without scroll bar support the first shown item always goes to 0, whatever its index.
    const float start = Dir() * (mSupportScrollBar ? GetItemPos(f->ItemIndex) : 0.0f);
    const float old = ItemAxis(f);
    float axis = start;
    for (const Host::Ref<QorLoopListViewItem>& ref : m_ItemList) {
        QorLoopListViewItem* item = ref.Get();
        if (!item) continue;
        SetItemPos(item, axis);
        axis += Dir() * (item->ItemSize() + item->Padding);
    }
    // Shifts the container against the items so that nothing jumps on screen. If the first item
    // goes from -110 to 0, the container's coordinate falls by 110.
    if (start != old) SetContainerAxis(Axis(c->anchoredPosition()) - (start - old));
    // The container may have moved under a running drag, so the drag is begun again from its new
    // position with the stored event. The velocity is set here and, through m_NeedAdjustVec, once
    // more in the next Update.
    if (m_IsDragging && m_PointerEventData)
        if (Host::ScrollRect* scroll = m_ScrollRect.Get()) {
            scroll->OnBeginDrag(*m_PointerEventData);
            scroll->Rebuild(Host::CanvasUpdate::PostLayout);
            scroll->SetVelocity(m_AdjustedVec);
            m_NeedAdjustVec = true;
        }
}

// --- Refreshing --------------------------------------------------------------------------------

void QorLoopListView::RefreshAllShownItem() {
    if (RefusedInsideBuilder("RefreshAllShownItem")) return;
    if (const QorLoopListViewItem* f = First()) RefreshAllShownItemWithFirstIndex(f->ItemIndex);
}

void QorLoopListView::RefreshAllShownItemWithFirstIndex(int firstItemIndex) {
    const QorLoopListViewItem* f = First();
    if (!f) return;
    // The position is read before RebuildShown releases the item it belongs to.
    const Host::RectTransform* rt = f->CachedRectTransform();
    RebuildShown(firstItemIndex, ShownItemCount(), rt ? rt->anchoredPosition() : Host::Vector2{});
}

// Builds the same number of items again from the given index, stopping early when the builder has
// no more. All are first placed at the old position of the first one; UpdateAllShownItemsPos then
// spreads them out and shifts the container by what the first one moves, so the view stays put.
void QorLoopListView::RebuildShown(int firstItemIndex, int count, Host::Vector2 pos) {
    // A slot already released (RefreshItemByItemIndex) holds none and is skipped here.
    RecycleAllItem();
    for (int k = 0; k < count; ++k) {
        QorLoopListViewItem* item = GetNewItemByIndex(firstItemIndex + k);
        if (!item) break;
        SetItemPos(item, Axis(pos));
        if (mSupportScrollBar) SetItemSize(item->ItemIndex, item->ItemSize(), item->Padding);
        m_ItemList.emplace_back(item);
    }
    UpdateContentSize();
    UpdateAllShownItemsPos();
    ClearAllTmpRecycledItem();
}

// Builds only the first item and lets UpdateListView add the rest. Unlike RebuildShown, the number
// shown may change, which suits items whose size is different from before.
void QorLoopListView::RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, Host::Vector2 pos) {
    RecycleAllItem();
    QorLoopListViewItem* item = GetNewItemByIndex(firstItemIndex);
    if (!item) return;
    SetItemPos(item, Axis(pos));
    if (mSupportScrollBar) SetItemSize(firstItemIndex, item->ItemSize(), item->Padding);
    m_ItemList.emplace_back(item);
    UpdateContentSize();
    UpdateAllShownItemsPos();
    UpdateListView(m_DistanceForRecycle0, m_DistanceForRecycle1, m_DistanceForNew0, m_DistanceForNew1);
    ClearAllTmpRecycledItem();
}

void QorLoopListView::RefreshItemByItemIndex(int itemIndex) {
    if (RefusedInsideBuilder("RefreshItemByItemIndex")) return;
    const QorLoopListViewItem* f = First();
    if (!f) return;
    const int k = itemIndex - f->ItemIndex;
    if (k < 0 || k >= ShownItemCount()) return;
    // Index and position of the first item are saved now, because that item may be the one
    // released below, and the fallback needs both.
    const int firstIndex = f->ItemIndex;
    const Host::RectTransform* frt = f->CachedRectTransform();
    const Host::Vector2 firstPos = frt ? frt->anchoredPosition() : Host::Vector2{};
    QorLoopListViewItem* old = m_ItemList[k].Get();
    const Host::RectTransform* ort = old ? old->CachedRectTransform() : nullptr;
    const Host::Vector2 p = ort ? ort->anchoredPosition() : Host::Vector2{};
    RecycleItemTmp(old);
    // The released item leaves the shown run at once, so that no later release counts it again.
    m_ItemList[k] = nullptr;
    QorLoopListViewItem* item = GetNewItemByIndex(itemIndex);
    // Without a replacement the run would have a hole, so it is rebuilt from its first index; the
    // emptied slot still counts towards the number wanted.
    if (!item) {
        RebuildShown(firstIndex, ShownItemCount(), firstPos);
        return;
    }
    m_ItemList[k] = item;
    SetItemPos(item, Axis(p));
    // The new item may differ in size, so the items behind it are moved to fit.
    OnItemSizeChanged(itemIndex);
    ClearAllTmpRecycledItem();
}

void QorLoopListView::RefreshItemPos() {
    if (RefusedInsideBuilder("RefreshItemPos")) return;
    QorLoopListViewItem* f = First();
    if (!f) return;
    // Takes in sizes that were changed from outside. The items are put at the first one's place
    // only for the moment; the final call spaces them by their new sizes.
    const float axis = ItemAxis(f);
    for (const Host::Ref<QorLoopListViewItem>& ref : m_ItemList) {
        QorLoopListViewItem* item = ref.Get();
        if (!item) continue;
        SetItemPos(item, axis);
        if (mSupportScrollBar) SetItemSize(item->ItemIndex, item->ItemSize(), item->Padding);
    }
    UpdateContentSize();
    UpdateAllShownItemsPos();
}

void QorLoopListView::OnItemSizeChanged(int itemIndex) {
    QorLoopListViewItem* item = GetShownItemByItemIndex(itemIndex);
    if (!item) return;
    // The layout must be brought up to date first, since the size is read from the item right
    // after.
    item->ForceRebuildLayout();
    if (mSupportScrollBar) SetItemSize(itemIndex, item->ItemSize(), item->Padding);
    UpdateContentSize();
    UpdateAllShownItemsPos();
}

void QorLoopListView::OnItemPrefabChanged(const std::string& templateName) {
    if (RefusedInsideBuilder("OnItemPrefabChanged")) return;
    // The name must belong to both a configured prefab and an existing pool; otherwise nothing is
    // touched.
    ItemPrefabConfData* data = GetItemPrefabConfData(templateName);
    const auto found = m_ItemPoolDict.find(templateName);
    if (!data || found == m_ItemPoolDict.end()) return;
    int firstIndex = -1;
    Host::Vector2 pos;
    if (QorLoopListViewItem* f = First()) {
        firstIndex = f->ItemIndex;
        if (const Host::RectTransform* rt = f->CachedRectTransform()) pos = rt->anchoredPosition();
    }
    // All shown items are released, though only the pool of this prefab is rebuilt. They have to
    // be back in their pools before DestroyAllItem runs, so that the list does not keep an item
    // that is being destroyed.
    RecycleAllItem();
    ClearAllTmpRecycledItem();
    ItemPool* pool = found->second;
    pool->DestroyAllItem();
    pool->Init(data->mItemPrefab.Get(), data->mPadding, data->mStartPosOffset, data->mInitCreateCount,
               m_ContainerTrans.Get());
    // Fills the view again from the item that was first, at its old position, so the list does not
    // jump back to the start.
    if (firstIndex >= 0) RefreshAllShownItemWithFirstIndexAndPos(firstIndex, pos);
}

}  // namespace Qor::UI
