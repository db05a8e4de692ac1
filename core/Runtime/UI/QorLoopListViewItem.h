// Qor::UI::QorLoopListViewItem: the component on the root of every item a recycling list shows:
// the item index it stands for, its pool, its padding and the application's free slots, and its
// edges in the list's container. Main thread.
#pragma once

#include <string>

#include "host/base/Any.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class RectTransform;
}

namespace Qor::UI {

class QorLoopListView;

class QorLoopListViewItem : public Host::Behaviour {
public:
    HOST_REFLECTED;

    Host::Any UserObjectData;
    int UserIntData1 = 0;
    int UserIntData2 = 0;
    std::string UserStringData1;
    std::string UserStringData2;
    float DistanceWithViewPortSnapCenter = 0.0f;
    float StartPosOffset = 0.0f;
    // The list's pass counter when the item was obtained for its index.
    int ItemCreatedCheckFrameCount = 0;
    float Padding = 0.0f;
    // The template's name: the pool the item returns to.
    std::string ItemPrefabName;
    int ItemIndex = -1;
    int ItemId = -1;
    bool IsInitHandlerCalled = false;

    QorLoopListView* Parent() const;
    void SetParent(QorLoopListView* list);
    Host::RectTransform* CachedRectTransform() const;

    // Extent along the list's axis (height in a vertical list, else width), and with padding.
    float ItemSize();
    float ItemSizeWithPadding() { return ItemSize() + Padding; }
    // Edges in the container's coordinates; 0 for an edge the arrangement does not use.
    float TopY();
    float BottomY();
    float LeftX();
    float RightX();
    // Distance from the viewport's start (TopToBottom and LeftToRight only; else "Not implement", 0).
    float Offset();
    void ForceRebuildLayout();
    bool IsInViewPort(float scaleFactor);

private:
    Host::Ref<QorLoopListView> m_Parent;
    mutable Host::Ref<Host::RectTransform> m_CachedRectTransform;
};

}  // namespace Qor::UI
