// Qor::ScrollRectFilter: decides, per gesture, whether a drag that a pointer listener received
// belongs to the listener or to the scrolling containers around it (a scroll rect, a carousel, a
// recycling list, a slider), and whether a click still counts as one. A drag along the
// containers' axis goes to them; any other drag, and clicks soon after their press, stay the
// listener's. Main thread.
#pragma once

#include "core/Runtime/UI/EventTriggerType.h"
#include "host/object/Component.h"

namespace Host {
class PointerEventData;
class ScrollRect;
}  // namespace Host

class ScrollViewPro;

namespace Qor {

namespace UI {
class QorLoopListView;
class QorSlider;
}  // namespace UI

class EventTriggerListener;

class ScrollRectFilter : public Host::Behaviour {
public:
    // The containers fed; any of them may be unset.
    Host::Ref<Host::ScrollRect> m_kScrollRect;
    Host::Ref<ScrollViewPro> m_kScrollViewPro;
    Host::Ref<UI::QorSlider> m_Slider;
    Host::Ref<UI::QorLoopListView> mLoopListView;
    // Seconds after the press within which a click counts.
    float m_fClickableTime = 1;
    // The containers scroll vertically.
    bool m_bVertical = false;

    // `type` is one of Down, Click, BeginDrag, Drag and EndDrag; other kinds do nothing.
    virtual void FilterEvent(EventTriggerType type, EventTriggerListener* listener, Host::PointerEventData& eventData,
                             bool interactable);

protected:
    void Awake() override;

private:
    bool m_bLocked = false;
    // The current drag goes to the containers.
    bool m_bPost = false;
    float m_fPointDownTime = 0;
    bool m_bDraggingSlider = false;
};

}  // namespace Qor
