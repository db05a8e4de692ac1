// Qor::UI::FocusScrollRect: a vertical scroll view whose children (the content's direct children,
// stacked from the top) snap into focus: after a drag, or a click on a child, the child in focus is
// scrolled to the middle of the view and its index reported. Main thread.
#pragma once

#include <functional>

#include "core/Runtime/UI/QorScrollRect.h"
#include "host/ui/EventHandlers.h"

namespace Qor::UI {

class FocusScrollRect : public QorScrollRect, public Host::IPointerClickHandler {
public:
    // Told the index scrolled to.
    std::function<void(int)> FocusItemIndexChange;

    // The child that should take the focus where the content stands now (0 when none overlaps the
    // view).
    int CalculateFocusIndex();
    // Centres child `index` (below 0: the first) in the view and reports it.
    void ScrollToIndex(int index);

    void OnEndDrag(Host::PointerEventData& eventData) override;
    void OnPointerClick(Host::PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    // The content's top edge in the viewport's units.
    float ContentTop() const;
    float ChildHeight(int index) const;
};

}  // namespace Qor::UI
