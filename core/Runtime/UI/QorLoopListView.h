// Qor::UI::QorLoopListView: a list of any length on the scroll rect of its own object, keeping
// scene objects only for the items near the viewport. The application gives the item count and a
// builder of the item for an index; the list asks for items as the content scrolls towards them,
// hands those that scrolled far away back to their template's pool, and sizes the scroll rect's
// content so that scrolling, elasticity and inertia work on it. It follows drags, snaps the item
// nearest to a viewport point onto it, and scrolls to an index with animation. Main thread; the
// builder must not call the operations that rebuild the list.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Runtime/UI/ItemPool.h"
#include "core/Runtime/UI/ItemPosMgr.h"
#include "core/Runtime/UI/QorLoopListViewItem.h"
#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/ui/EventHandlers.h"
#include "host/ui/PointerEventData.h"

namespace Host {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace Host

namespace Qor {
class EventTriggerListener;
}

namespace Qor::UI {

enum class ListItemArrangeType { TopToBottom = 0, BottomToTop = 1, LeftToRight = 2, RightToLeft = 3 };
HOST_ENUM_NAMES(ListItemArrangeType, TopToBottom, BottomToTop, LeftToRight, RightToLeft);

// The order in which a rectangle's four world corners come.
enum class ItemCornerEnum { LeftBottom = 0, LeftTop = 1, RightTop = 2, RightBottom = 3 };
HOST_ENUM_NAMES(ItemCornerEnum, LeftBottom, LeftTop, RightTop, RightBottom);

enum class SnapStatus { NoTargetSet = 0, TargetHasSet = 1, SnapMoving = 2, SnapMoveFinish = 3 };
HOST_ENUM_NAMES(SnapStatus, NoTargetSet, TargetHasSet, SnapMoving, SnapMoveFinish);

// The values InitListView copies into the list when given.
struct LoopListViewInitParam {
    float distanceForRecycle0 = 300;
    float distanceForNew0 = 200;
    float distanceForRecycle1 = 300;
    float distanceForNew1 = 200;
    float smoothDumpRate = 0.3f;
    float snapFinishThreshold = 0.01f;
    float snapVecThreshold = 145;
    float itemDefaultWithPaddingSize = 20;
};

// One template of the list.
struct ItemPrefabConfData {
    Host::Ref<Host::GameObject> mItemPrefab;
    // Gap after each item of this template along the scroll axis.
    float mPadding = 0;
    int mInitCreateCount = 0;
    // Position on the cross axis.
    float mStartPosOffset = 0;
};

struct SnapData {
    SnapStatus snapStatus = SnapStatus::NoTargetSet;
    int snapTargetIndex = 0;
    float targetSnapVal = 0;
    float curSnapVal = 0;
    bool isForceSnapTo = false;
    void Clear() {
        snapStatus = SnapStatus::NoTargetSet;
        isForceSnapTo = false;
    }
};

// How MoveToIndex moves. A record not made by New is replaced by New's defaults.
struct LoopListAnimData {
    std::function<void()> callBack;
    float offset = 0;
    float smoothTime = 1;
    // List units to world units (the canvas scale), applied to `offset`.
    float scaleFactor = 1;
    float minAnimDistance = 10;
    float fastV = 6000;
    float minV = 10;
    bool isHorizontal = false;
    bool IsCreated = false;
    static LoopListAnimData New() {
        LoopListAnimData d;
        d.IsCreated = true;
        return d;
    }
};

class QorLoopListView : public Host::Behaviour,
                        public Host::IBeginDragHandler,
                        public Host::IDragHandler,
                        public Host::IEndDragHandler {
public:
    using OnGetItemByIndex = std::function<QorLoopListViewItem*(QorLoopListView*, int)>;
    using SnapCallback = std::function<void(QorLoopListView*, QorLoopListViewItem*)>;

    QorLoopListView();
    ~QorLoopListView() override;

    // --- Settings (authored with the list) ---------------------------------------------------
    std::vector<ItemPrefabConfData> mItemPrefabDataList;
    // Centres a LeftToRight list whose content is shorter than the viewport.
    bool m_ItemCenterIfNotEnough = false;
    // Snap points, normalised: 0 the bottom or left edge, 1 the top or right edge.
    Host::Vector2 mViewPortSnapPivot;
    Host::Vector2 mItemSnapPivot;
    float m_DistanceForRecycle0 = 300;
    float m_DistanceForNew0 = 200;
    float m_DistanceForRecycle1 = 300;
    float m_DistanceForNew1 = 200;
    float m_SmoothDumpRate = 0.3f;
    float m_SnapFinishThreshold = 0.1f;
    float m_SnapVecThreshold = 145;
    float m_ItemDefaultWithPaddingSize = 20;

    // --- Notifications ----------------------------------------------------------------------
    std::function<void()> mOnBeginDragAction, mOnDragingAction, mOnEndDragAction, mOnDragUpAction, mOnDragDownAction;
    SnapCallback mOnSnapItemFinished, mOnSnapNearestChanged;

    // --- Set-up and content -----------------------------------------------------------------
    // Meant to be called once; `initParam` (optional) replaces the eight distance and snap values.
    void InitListView(int itemTotalCount, OnGetItemByIndex onGetItemByIndex,
                      const LoopListViewInitParam* initParam = nullptr);
    // A negative count makes the list endless (and switches scrollbar support off).
    void SetListItemCount(int itemCount, bool resetPos = true);
    void ResetListView(bool resetPos = true);
    // An item of the named template under the container, for the builder; none for an unknown name.
    QorLoopListViewItem* NewListViewItem(const std::string& itemPrefabName);
    void RefreshAllShownItem();
    void RefreshItemByItemIndex(int itemIndex);
    void RefreshItemPos();
    void RefreshAllItemData(const std::function<void(QorLoopListViewItem*)>& callBack);
    void OnItemSizeChanged(int itemIndex);
    void OnItemPrefabChanged(const std::string& templateName);
    // The item starts `offset` (clamped to the viewport) from the viewport's start edge.
    void MovePanelToItemIndex(int itemIndex, float offset);
    void GetItemPrefabs(std::vector<Host::GameObject*>& list) const;
    ItemPrefabConfData* GetItemPrefabConfData(const std::string& templateName);

    // --- Shown items ------------------------------------------------------------------------
    QorLoopListViewItem* GetShownItemByItemIndex(int itemIndex) const;
    QorLoopListViewItem* GetShownItemByIndex(int index) const;
    QorLoopListViewItem* GetShownItemByIndexWithoutCheck(int index) const { return m_ItemList[index].Get(); }
    const std::vector<Host::Ref<QorLoopListViewItem>>& GetShownItem() const { return m_ItemList; }
    int GetIndexInShownItemList(const QorLoopListViewItem* item) const;
    void DoActionForEachShownItem(const std::function<void(QorLoopListViewItem*, const Host::Any&)>& action,
                                  const Host::Any& param);
    // The item's corner in the viewport's local space.
    Host::Vector3 GetItemCornerPosInViewPort(QorLoopListViewItem* item, ItemCornerEnum corner) const;

    // --- Motion -----------------------------------------------------------------------------
    void MoveToIndex(int index, LoopListAnimData animData);
    void FinishSnapImmediately();
    void SetSnapTargetItemIndex(int itemIndex);

    void OnBeginDrag(Host::PointerEventData& eventData) override;
    void OnDrag(Host::PointerEventData& eventData) override;
    void OnEndDrag(Host::PointerEventData& eventData) override;

    // --- Properties -------------------------------------------------------------------------
    ListItemArrangeType ArrangeType() const { return mArrangeType; }
    void SetArrangeType(ListItemArrangeType t) { mArrangeType = t; }
    Host::RectTransform* ViewPortRectTransform() const { return m_ViewPortRectTransform.Get(); }
    bool ListViewInitialized() const { return m_ListViewInitialized; }
    bool IsVertList() const { return m_IsVertList; }
    int ItemTotalCount() const { return m_ItemTotalCount; }
    Host::RectTransform* ContainerTrans() const { return m_ContainerTrans.Get(); }
    Host::ScrollRect* ScrollRect() const { return m_ScrollRect.Get(); }
    bool IsDragging() const { return m_IsDragging; }
    bool ItemSnapEnable() const { return mItemSnapEnable; }
    void SetItemSnapEnable(bool v) { mItemSnapEnable = v; }
    bool SupportScrollBar() const { return mSupportScrollBar; }
    void SetSupportScrollBar(bool v) { mSupportScrollBar = v; }
    bool IsRolling() const;
    bool IsPlayingAnim() const { return m_IsPlayingAnim; }
    int ShownItemCount() const { return static_cast<int>(m_ItemList.size()); }
    int ShownItemMinIndex() const;
    int ShowItemMaxIndex() const;
    const std::vector<ItemPrefabConfData>& ItemPrefabConfDatas() const { return mItemPrefabDataList; }
    float ViewPortSize() const { return m_IsVertList ? ViewPortHeight() : ViewPortWidth(); }
    float ViewPortWidth() const;
    float ViewPortHeight() const;
    int CurSnapNearestItemIndex() const { return m_CurSnapNearestItemIndex; }
    const SnapData& CurSnapData() const { return m_CurSnapData; }
    // The size and position index (scrollbar support).
    ItemPosMgr* PosMgr() const { return m_ItemPosMgr.get(); }

protected:
    void Update() override;

private:
    // Axis sign: -1 where items run down or left from the start edge, +1 up or right.
    float Dir() const;
    float Axis(Host::Vector2 v) const { return m_IsVertList ? v.y : v.x; }
    // (cross, axis) or (axis, cross) by the list's axis.
    Host::Vector2 OnAxis(float axis, float cross) const;
    Host::Vector2 ContainerPos() const;
    void SetContainerAxis(float axis);
    void SetItemPos(QorLoopListViewItem* item, float axis);
    float ItemAxis(QorLoopListViewItem* item) const;

    struct Edges {
        float top, bottom, left, right;
    };
    Edges ItemEdges(QorLoopListViewItem* item) const;
    Edges ViewEdges() const;
    // The distance columns of the fill and recycle pass (see the pass).
    float FirstRecycleDistance(const Edges& f, const Edges& vp) const;
    float LastRecycleDistance(const Edges& l, const Edges& vp) const;
    float LastCreationDistance(const Edges& l, const Edges& vp) const;
    float FirstCreationDistance(const Edges& f, const Edges& vp) const;

    QorLoopListViewItem* First() const { return m_ItemList.empty() ? nullptr : m_ItemList.front().Get(); }
    QorLoopListViewItem* Last() const { return m_ItemList.empty() ? nullptr : m_ItemList.back().Get(); }

    void AdjustPivot(Host::RectTransform* rt) const;
    void AdjustAnchor(Host::RectTransform* rt) const;
    void AdjustContainerPivot(Host::RectTransform* rt) const { AdjustPivot(rt); }
    void AdjustContainerAnchor(Host::RectTransform* rt) const { AdjustAnchor(rt); }
    void InitItemPool();
    void SetScrollbarListener();

    QorLoopListViewItem* GetNewItemByIndex(int index);
    void RecycleItemTmp(QorLoopListViewItem* item);
    void RecycleAllItem();
    void ClearAllTmpRecycledItem();
    void RefreshAllShownItemWithFirstIndex(int firstItemIndex);
    void RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, Host::Vector2 pos);
    // Releases the shown items and shows `count` from `firstItemIndex` on, spread out from `pos`.
    void RebuildShown(int firstItemIndex, int count, Host::Vector2 pos);

    void UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                        float distanceForNew1);
    // One pass of UpdateListView: true when it changed an item.
    bool UpdateOnePass(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                       float distanceForNew1);
    bool ShowFirstItem();
    void SetItemSize(int itemIndex, float itemSize, float padding);
    float GetItemPos(int itemIndex);
    void GetPlusItemIndexAndPosAtGivenPos(float pos, int& index, float& itemPos);
    void AdjustPanelPos();
    float GetContentPanelSize();
    void CheckIfNeedUpdateItemPos();
    void UpdateAllShownItemsPos();
    void UpdateContentSize();

    // True (with an error line) while the item builder runs: the operations that rebuild the list
    // refuse to run from inside it, so that a builder calling them cannot recurse without end.
    bool RefusedInsideBuilder(const char* operation) const;

    // Snapping and the animated move.
    void CacheDragPointerEventData(const Host::PointerEventData& eventData);
    void DragUpOrDownInit(const Host::PointerEventData& eventData) { m_LastDragIndex = eventData.position.y; }
    void UpdateSnapMove(bool immediate);
    void UpdateNearestSnapItem();
    // The snap points of the viewport and of the shown item at `k`, walking from the first item.
    float ViewSnapPoint() const;
    void UpdateAllShownItemSnapData();
    // Calls fn(item, V - S) for the shown items from the first, the viewport's snap point V less
    // the item's S, while it answers true.
    template <typename Fn>
    void WalkSnapDistances(Fn&& fn);
    bool CanSnap() const;
    void UpdateCurSnapData();
    // The scroll range of the container's axis coordinate, grown by `margin` at both ends.
    void ScrollRange(float margin, float& lo, float& hi) const;
    void OnScrollValueChanged();
    bool IsArrived();
    Host::Vector2 AnimVelocity();
    void FinishAnim();

    bool m_IsPlayingAnim = false;
    int m_TarIndex = -1;
    LoopListAnimData m_AnimData;
    float m_Offset = 0;
    float m_Velocity = 0;
    float m_TargetPos = 0;
    bool m_SetTargetPos = false;
    bool m_IsVertList = false;
    int m_ItemTotalCount = 0;
    Host::Ref<Host::RectTransform> m_ContainerTrans;
    Host::Ref<Host::ScrollRect> m_ScrollRect;
    bool m_IsDragging = false;
    ListItemArrangeType mArrangeType = ListItemArrangeType::TopToBottom;
    bool mSupportScrollBar = true;
    bool mItemSnapEnable = false;
    std::unordered_map<std::string, ItemPool*> m_ItemPoolDict;
    std::vector<std::unique_ptr<ItemPool>> m_ItemPoolList;
    std::vector<Host::Ref<QorLoopListViewItem>> m_ItemList;
    Host::Ref<Host::RectTransform> m_ScrollRectTransform;
    Host::Ref<Host::RectTransform> m_ViewPortRectTransform;
    OnGetItemByIndex m_OnGetItemByIndex;
    std::array<Host::Vector3, 4> m_ViewPortRectLocalCorners{};
    int m_CurReadyMinItemIndex = 0;
    int m_CurReadyMaxItemIndex = 0;
    bool m_NeedCheckNextMinItem = true;
    bool m_NeedCheckNextMaxItem = true;
    std::unique_ptr<ItemPosMgr> m_ItemPosMgr;
    std::optional<Host::PointerEventData> m_PointerEventData;
    float m_LastDragIndex = 0;
    int m_LastItemIndex = 0;
    float m_LastItemPadding = 0;
    float m_SmoothDumpVel = 0;
    Host::Vector3 m_LastFrameContainerPos;
    int m_CurSnapNearestItemIndex = -1;
    Host::Vector2 m_AdjustedVec;
    bool m_NeedAdjustVec = false;
    int m_LeftSnapUpdateExtraCount = 1;
    Host::Ref<EventTriggerListener> m_ScrollBarClickEventListener;
    SnapData m_CurSnapData;
    Host::Vector3 m_LastSnapCheckPos;
    bool m_ListViewInitialized = false;
    int m_ListUpdateCheckFrameCount = 0;
    Host::ListenerId m_ValueChangedListener = 0;
    int m_BuilderDepth = 0;
};

}  // namespace Qor::UI
