// Qor::UI::QorScrollRect: a scroll rect that can be frozen (scrollable), pass its drags on to the
// handlers above it (handleDrag false), report drags through callbacks and IsDragging, and scroll
// a node to its viewport's edge; and Qor::ScrollRectExtensions. Main thread.
#pragma once

#include <functional>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/ui/ScrollRect.h"

namespace Qor::UI {

class QorScrollRect : public Host::ScrollRect {
public:
    bool handleDrag = true;
    bool scrollable = true;
    bool IsDragging() const { return m_IsDragging; }
    std::function<void(Host::PointerEventData&)> onBeginDrag, onDrag, onEndDrag;

    void SetHorizontalValue(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalValue(float value) { SetNormalizedPosition(value, 1); }
    // The scroll rect's own drag handling only (while scrollable).
    void OnBeginDragBase(Host::PointerEventData& eventData);
    void OnDragBase(Host::PointerEventData& eventData);
    void OnEndDragBase(Host::PointerEventData& eventData);
    // Brings a node at world `position` to `offset` units right of the viewport's left edge (below
    // its top edge).
    void SetHorizontalNormalizedPositionToNodePosition(Host::Vector3 position, float offset);
    void SetVerticalNormalizedPositionToNodePosition(Host::Vector3 position, float offset);

    void OnInitializePotentialDrag(Host::PointerEventData& eventData) override;
    void OnBeginDrag(Host::PointerEventData& eventData) override;
    void OnDrag(Host::PointerEventData& eventData) override;
    void OnEndDrag(Host::PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    bool m_IsDragging = false;
};

}  // namespace Qor::UI

namespace Qor::ScrollRectExtensions {
// The content position at which `child` sits at the viewport's origin.
Host::Vector2 GetSnapToPositionToBringChildIntoView(Host::ScrollRect& instance, const Host::RectTransform& child);
}  // namespace Qor::ScrollRectExtensions
