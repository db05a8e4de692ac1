// A recycling list on a scroll rect of its own size on the test canvas, with one template "Row"
// of a given length and padding, and a builder that records the indices it is asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Runtime/UI/QorLoopListView.h"
#include "host/testing/UiFixture.h"
#include "host/ui/ScrollRect.h"

namespace Qor::UI::Testing {

class LoopListViewFixture : public Host::Testing::UiFixture {
protected:
    static bool Vertical(ListItemArrangeType t) { return static_cast<int>(t) < 2; }
    static float Dir(ListItemArrangeType t) {
        return t == ListItemArrangeType::TopToBottom || t == ListItemArrangeType::RightToLeft ? -1.0f : 1.0f;
    }

    // A view of `view` units along the list's axis (and 300 across), items `length` long.
    QorLoopListView* MakeList(ListItemArrangeType type, float length, float padding, float view = 400) {
        const bool vertical = Vertical(type);
        const Host::Vector2 size = vertical ? Host::Vector2{300, view} : Host::Vector2{view, 300};
        Host::RectTransform* own = MakeRect("List", canvas->transform(), {}, size);
        scroll = own->gameObject()->AddComponent<Host::ScrollRect>();
        scroll->SetMovementType(Host::ScrollRect::MovementType::Elastic);
        content = MakeRect("Content", own, {}, size);
        scroll->SetContent(content);
        row = MakeRect("Row", canvas->transform(), {},
                       vertical ? Host::Vector2{300, length} : Host::Vector2{length, 300});
        list = own->gameObject()->AddComponent<QorLoopListView>();
        list->SetArrangeType(type);
        list->mItemPrefabDataList.push_back({row->gameObject(), padding, 0, 0});
        return list;
    }

    // The builder: a "Row" for every index `refuse` does not turn down.
    QorLoopListView::OnGetItemByIndex Builder() {
        return [this](QorLoopListView* l, int index) -> QorLoopListViewItem* {
            asked.push_back(index);
            if (refuse && refuse(index)) return nullptr;
            return l->NewListViewItem("Row");
        };
    }

    float AxisOf(Host::Vector2 v) const { return list->IsVertList() ? v.y : v.x; }
    float ItemAxis(int itemIndex) const {
        QorLoopListViewItem* item = list->GetShownItemByItemIndex(itemIndex);
        return item ? AxisOf(item->CachedRectTransform()->anchoredPosition()) : -12345.0f;
    }
    float ContentExtent() const { return list->IsVertList() ? content->rect().height : content->rect().width; }
    float ContainerAxis() const { return AxisOf(content->anchoredPosition()); }
    // The item's top edge in the viewport's space (vertical lists).
    float TopInView(int itemIndex) const {
        QorLoopListViewItem* item = list->GetShownItemByItemIndex(itemIndex);
        return item ? list->GetItemCornerPosInViewPort(item, ItemCornerEnum::LeftTop).y : -12345.0f;
    }
    float BottomInView(int itemIndex) const {
        QorLoopListViewItem* item = list->GetShownItemByItemIndex(itemIndex);
        return item ? list->GetItemCornerPosInViewPort(item, ItemCornerEnum::LeftBottom).y : -12345.0f;
    }
    std::vector<int> ShownIndices() const {
        std::vector<int> out;
        for (const auto& item : list->GetShownItem()) out.push_back(item.Get() ? item->ItemIndex : -99);
        return out;
    }

    QorLoopListView* list = nullptr;
    Host::ScrollRect* scroll = nullptr;
    Host::RectTransform* content = nullptr;
    Host::RectTransform* row = nullptr;
    std::vector<int> asked;
    std::function<bool(int)> refuse;
};

}  // namespace Qor::UI::Testing
