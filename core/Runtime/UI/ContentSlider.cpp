/*
 * Moves a list of panels by the front panel's size over a fixed number of frames, then parks the
 * front panel behind the last one and rotates the list. The order of rectTransforms is therefore
 * the slider's state: the front entry is the panel that leaves next. Slide starts the routine
 * through DoSlide, and m_IsSliding turns away further starts until it has ended. Axis 0 is x and
 * axis 1 is y throughout.
 */
#include "core/Runtime/UI/ContentSlider.h"

#include <algorithm>

#include "core/Runtime/UI/RectTransformHelper.h"
#include "host/object/GameObject.h"
#include "host/routine/Routine.h"
#include "host/ui/RectTransform.h"

namespace Qor {

namespace {
float Along(Host::Vector3 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAlong(Host::Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
float SizeAlong(const Host::RectTransform& rt, int axis) {
    return axis == 0 ? RectTransformHelper::GetWidthInWorldSpace(rt) : RectTransformHelper::GetHeightInWorldSpace(rt);
}
}  // namespace

Host::GameObject* ContentSlider::Slide(SlideDirection direction, bool wholeSlide) {
    m_WholeSlide = wholeSlide;
    if (rectTransforms.size() < 2) return nullptr;
    DoSlide(direction);
    // Returned even when DoSlide ignored the request because a slide is under way.
    Host::RectTransform* last = rectTransforms.back().Get();
    return last ? last->gameObject() : nullptr;
}

void ContentSlider::DoSlide(SlideDirection direction) {
    if (m_IsSliding) return;
    if (m_Coroutine) StopCoroutine(m_Coroutine);
    const bool horizontal = direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    if (direction != m_Direction) {
        // The waiting panels lie on the side the old direction drew them from, so a whole slide
        // first flips them to the other side of the front panel.
        if (m_WholeSlide) Mirror(axis);
        m_Direction = direction;
    }
    // These two directions move towards larger coordinates.
    const bool positive = direction == SlideDirection::LeftToRight || direction == SlideDirection::BottomToTop;
    m_Coroutine = StartCoroutine(SlideRoutine(this, axis, positive, m_SlideFrame));
}

void ContentSlider::Mirror(int axis) {
    const Host::RectTransform* first = rectTransforms.front().Get();
    if (!first) return;
    const float c = Along(first->position(), axis);
    for (std::size_t i = 1; i < rectTransforms.size(); ++i) {
        Host::RectTransform* rt = rectTransforms[i].Get();
        if (!rt) continue;
        Host::Vector3 p = rt->position();
        // Reflection about the front panel: with it at 100, a panel at 340 moves to 2 * 100 - 340
        // = -140.
        SetAlong(p, axis, 2.0f * c - Along(p, axis));
        rt->SetPosition(p);
    }
}

Host::Routine ContentSlider::SlideRoutine(ContentSlider* self, int axis, bool positive, int frames) {
    auto& panels = self->rectTransforms;
    // Leaving before m_IsSliding is set keeps a start without usable panels from blocking later
    // ones.
    if (panels.size() < 2 || !panels.front().Get() || !panels.back().Get()) co_return;
    self->m_IsSliding = true;
    const float sign = positive ? 1.0f : -1.0f;
    const float d = SizeAlong(*panels.front().Get(), axis);
    Host::Vector3 step;
    // A width of 300 over 30 frames gives 10 per frame, negated for the other two directions.
    SetAlong(step, axis, d * sign / static_cast<float>(frames));
    panels.back().Get()->gameObject()->SetActive(true);
    for (int i = 0; i < frames; ++i) {
        for (const auto& r : panels)
            if (Host::RectTransform* rt = r.Get()) rt->SetPosition(rt->position() + step);
        co_yield nullptr;
    }
    Host::RectTransform* first = panels.front().Get();
    Host::RectTransform* last = panels.back().Get();
    if (first && last) {
        Host::Vector3 p = last->position();
        // Sets the panels edge to edge, taking positions as centres: with the last panel at 0, d =
        // 300, its own size 200 and a positive slide, the front one goes to -(150 + 100) = -250.
        SetAlong(p, axis, Along(p, axis) - (d / 2.0f + SizeAlong(*last, axis) / 2.0f) * sign);
        first->SetPosition(p);
        first->gameObject()->SetActive(false);
    }
    // The old front becomes the last entry and the second one moves up, ready for the next slide.
    std::rotate(panels.begin(), panels.begin() + 1, panels.end());
    self->m_IsSliding = false;
}

void ContentSlider::ResetrRctTransforms() {
    std::stable_sort(rectTransforms.begin(), rectTransforms.end(),
                     [](const Host::Ref<Host::RectTransform>& a, const Host::Ref<Host::RectTransform>& b) {
                         // Destroyed panels sort as index 0, and the stable sort keeps equal
                         // entries in their present order.
                         const int ia = a.Get() ? a.Get()->GetSiblingIndex() : 0;
                         const int ib = b.Get() ? b.Get()->GetSiblingIndex() : 0;
                         return ia < ib;
                     });
}

Host::GameObject* ContentSlider::EnabledGameObject() const {
    // During a slide this is still the outgoing panel, since the list rotates only at the end.
    if (rectTransforms.empty() || !rectTransforms.front().Get()) return nullptr;
    return rectTransforms.front().Get()->gameObject();
}

}  // namespace Qor
