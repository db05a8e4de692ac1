// Qor::ContentSlider: slides a set of panels by one panel width (or height) over a fixed number of
// frames and rotates them, the first panel being the one shown and the last the next to come in;
// and Qor::UI::QorButton, the system's button. Main thread.
#pragma once

#include <vector>

#include "core/Runtime/UI/PointerTriggers.h"
#include "host/object/Component.h"
#include "host/routine/RoutineHandle.h"
#include "host/ui/Button.h"

namespace Host {
class RectTransform;
}

namespace Qor {

class ContentSlider : public Host::Behaviour {
public:
    std::vector<Host::Ref<Host::RectTransform>> rectTransforms;

    // The object of the panel sliding in (also while a slide already runs), or null with fewer
    // than two panels.
    Host::GameObject* Slide(SlideDirection direction, bool wholeSlide);
    // Orders the panels by their place among their siblings.
    void ResetrRctTransforms();
    Host::GameObject* EnabledGameObject() const;
    bool IsSliding() const { return m_IsSliding; }
    void SetIsSliding(bool v) { m_IsSliding = v; }
    int SlideFrameCount() const { return m_SlideFrame; }
    void SetSlideFrameCount(int frames) { m_SlideFrame = frames; }

private:
    void DoSlide(SlideDirection direction);
    // Puts every waiting panel on the other side of the shown one along `axis`.
    void Mirror(int axis);
    static Host::Routine SlideRoutine(ContentSlider* self, int axis, bool positive, int frames);

    Host::RoutineHandle m_Coroutine;
    SlideDirection m_Direction = SlideDirection::RightToLeft;
    bool m_IsSliding = false;
    bool m_WholeSlide = false;
    int m_SlideFrame = 10;
};

}  // namespace Qor

namespace Qor::UI {

class QorButton : public Host::Button {};

}  // namespace Qor::UI
