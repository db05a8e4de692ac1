// Qor::UI::QorPageView: a horizontal pager over the Qor::UI::QorScrollRect on its object: the
// content's children are the pages, a drag's end settles on the nearest page (extrapolated by
// `sensitivity`) over 1 / `smooting` seconds, and page indicator toggles under `toggleList` follow
// the page. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "host/object/Component.h"
#include "host/ui/EventHandlers.h"

namespace Host {
class RectTransform;
class Transform;
}  // namespace Host

namespace Qor::UI {

class QorScrollRect;

class QorPageView : public Host::Behaviour, public Host::IBeginDragHandler, public Host::IEndDragHandler {
public:
    // The scroll content; its children are the pages.
    Host::Ref<Host::RectTransform> content;
    // The parent of the indicator toggles; its first child is the template of the others.
    Host::Ref<Host::Transform> toggleList;
    std::function<void(int)> OnPageChanged;
    float sensitivity = 0.0f;
    float smooting = 4.0f;

    // Jumps to a page (ignored out of range).
    void pageTo(int index);
    // Switches the indicator toggle of that page on.
    void GetIndex(int index);
    int currentPageIndex() const { return m_currentPageIndex; }
    const std::vector<float>& pagePositions() const { return m_posList; }

    void OnBeginDrag(Host::PointerEventData& eventData) override;
    void OnEndDrag(Host::PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;

private:
    // Stores and reports a page that differs from the current one.
    void SetCurrent(int index);

    int m_currentPageIndex = -1;
    bool m_isDrag = false;
    std::vector<float> m_posList;
    Host::Ref<QorScrollRect> m_rect;
    float m_startDragHorizontal = 0.0f;
    float m_startTime = 0.0f;
    bool m_stopMove = true;
    float m_targethorizontal = 0.0f;
};

}  // namespace Qor::UI
