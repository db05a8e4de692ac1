/*
 * Sorts the pointer events of one gesture between a listener and the scrolling containers. A press
 * opens the gesture, the start of a drag compares the movement with the containers' axis and
 * stores the verdict, and the following drag and end events obey it, so one side receives the
 * whole drag. A drag also locks out the click that would follow it, whichever side got the drag.
 */
#include "core/Runtime/UI/ScrollRectFilter.h"

#include <cmath>

#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/QorLoopListView.h"
#include "core/Runtime/UI/QorSlider.h"
#include "core/Runtime/UI/RectTransformHelper.h"
#include "core/Runtime/UI/ScrollViewPro.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

namespace Qor {

namespace {
void Raise(EventTriggerListener* listener, EventTriggerType type, Host::PointerEventData& eventData) {
    // A listener without an event of this type gives null, and nothing is raised.
    if (UIEvent* e = listener->GetUIEventByType(type, false)) e->Raise(listener->gameObject(), eventData);
}
}  // namespace

void ScrollRectFilter::Awake() {
    // A list assigned beforehand wins; the lookup on the own object is a fallback.
    if (!mLoopListView) mLoopListView = GetComponent<UI::QorLoopListView>();
}

void ScrollRectFilter::FilterEvent(EventTriggerType type, EventTriggerListener* listener,
                                   Host::PointerEventData& eventData, bool interactable) {
    switch (type) {
        case EventTriggerType::Down:
            m_bLocked = false;
            m_fPointDownTime = Host::Time::time();
            return;
        case EventTriggerType::Click:
            // The time limit is strict: with a limit of 1, a press at 10.0 still clicks at 10.9
            // but no longer at 11.0.
            if (listener && !m_bLocked && Host::Time::time() - m_fPointDownTime < m_fClickableTime && interactable)
                Raise(listener, EventTriggerType::Click, eventData);
            return;
        case EventTriggerType::BeginDrag: {
            m_bLocked = true;
            const Host::Vector2 d = eventData.pressPosition - eventData.position;
            // The signs do not matter, just the larger component. With horizontal containers a
            // movement of (30, 10) goes to them, while (10, 30) and the tie (10, 10) stay with the
            // listener.
            m_bPost = m_bVertical ? std::fabs(d.x) < std::fabs(d.y) : std::fabs(d.x) > std::fabs(d.y);
            if (!m_bPost) {
                if (listener) Raise(listener, EventTriggerType::BeginDrag, eventData);
                return;
            }
            if (Host::ScrollRect* scroll = m_kScrollRect.Get()) scroll->OnBeginDrag(eventData);
            if (ScrollViewPro* carousel = m_kScrollViewPro.Get()) carousel->onDragStart(nullptr, eventData);
            if (UI::QorLoopListView* list = mLoopListView.Get()) list->OnBeginDrag(eventData);
            // The slider joins in when the pointer is over it as the drag starts. The pointer
            // position is compared directly with the world rect, so both have to be in the same
            // units.
            if (const UI::QorSlider* slider = m_Slider.Get())
                if (const auto* rt = dynamic_cast<const Host::RectTransform*>(slider->transform()))
                    if (RectTransformHelper::GetWorldRect(*rt).Contains(eventData.position)) m_bDraggingSlider = true;
            return;
        }
        case EventTriggerType::Drag:
            if (!m_bPost) {
                if (listener) Raise(listener, EventTriggerType::Drag, eventData);
                return;
            }
            if (Host::ScrollRect* scroll = m_kScrollRect.Get()) scroll->OnDrag(eventData);
            if (ScrollViewPro* carousel = m_kScrollViewPro.Get()) carousel->onDrag(nullptr, eventData);
            if (UI::QorLoopListView* list = mLoopListView.Get()) list->OnDrag(eventData);
            if (UI::QorSlider* slider = m_Slider.Get(); slider && m_bDraggingSlider) slider->OnDrag(eventData);
            return;
        case EventTriggerType::EndDrag:
            if (!m_bPost) {
                if (listener) Raise(listener, EventTriggerType::EndDrag, eventData);
                return;
            }
            if (Host::ScrollRect* scroll = m_kScrollRect.Get()) scroll->OnEndDrag(eventData);
            if (ScrollViewPro* carousel = m_kScrollViewPro.Get()) carousel->onDragEnd(nullptr, eventData);
            if (UI::QorLoopListView* list = mLoopListView.Get()) list->OnEndDrag(eventData);
            // Cleared here so that the next drag has to start over the slider again to move it.
            m_bDraggingSlider = false;
            return;
        default: return;
    }
}

}  // namespace Qor
