/*
 * Turns a row of equally wide pages into a snapping pager. Start sizes the content and stores the
 * normalized scroll position of each page; a drag's end and pageTo both pick an index from that
 * list. pageTo jumps at once, while a drag's end sets a target that Update glides to. Either way
 * SetCurrent reports the page and GetIndex switches its toggle on.
 */
#include "core/Runtime/UI/QorPageView.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime/UI/QorScrollRect.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/scene/Instantiate.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Toggle.h"

namespace Qor::UI {

void QorPageView::Start() {
    m_rect = GetComponent<QorScrollRect>();
    auto* own = dynamic_cast<Host::RectTransform*>(transform());
    Host::RectTransform* c = content.Get();
    if (!own || !c) return;
    const float b = own->rect().width;
    c->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, b * static_cast<float>(c->childCount()));
    c->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, own->rect().height);
    const float a = c->rect().width;
    const QorScrollRect* scroll = m_rect.Get();
    const Host::RectTransform* pages = scroll && scroll->content() ? scroll->content() : c;
    // Three pages in a view 100 wide make a content of 300 and the positions 0, 100 / 200 = 0.5
    // and 1.
    for (int i = 0; i < pages->childCount(); ++i) {
        // One page has nowhere to scroll: it stands at 0.
        m_posList.push_back(a > b ? b * static_cast<float>(i) / (a - b) : 0.0f);
        Host::Transform* list = toggleList.Get();
        if (list && list->childCount() > 0 && list->childCount() < i + 1) {
            Host::GameObject* copy = Host::Instantiate(list->GetChild(0)->gameObject(), {.parent = list});
            if (auto* toggle = copy ? copy->GetComponent<Host::Toggle>() : nullptr) toggle->SetIsOn(false);
        }
    }
}

void QorPageView::OnBeginDrag(Host::PointerEventData&) {
    m_isDrag = true;
    if (const QorScrollRect* scroll = m_rect.Get()) m_startDragHorizontal = scroll->horizontalNormalizedPosition();
}

void QorPageView::OnEndDrag(Host::PointerEventData&) {
    const QorScrollRect* scroll = m_rect.Get();
    if (!scroll || m_posList.empty()) return;
    const float p = scroll->horizontalNormalizedPosition();
    // With a sensitivity of 0.5, a drag from 0 to 0.2 aims at 0.3, which is nearest to 0.5 among
    // 0, 0.5 and 1; with 0 it would fall back to the first page.
    const float target = std::clamp(p + (p - m_startDragHorizontal) * sensitivity, 0.0f, 1.0f);
    // The nearest page; the lower index on a tie.
    int index = 0;
    for (int i = 1; i < static_cast<int>(m_posList.size()); ++i)
        if (std::fabs(m_posList[i] - target) < std::fabs(m_posList[index] - target)) index = i;
    SetCurrent(index);
    GetIndex(index);
    m_targethorizontal = m_posList[index];
    m_isDrag = false;
    m_startTime = 0.0f;
    m_stopMove = false;
}

void QorPageView::Update() {
    QorScrollRect* scroll = m_rect.Get();
    if (m_isDrag || m_stopMove || !scroll) return;
    m_startTime += Host::Time::DeltaTime();
    const float t = m_startTime * smooting;
    const float current = scroll->horizontalNormalizedPosition();
    // Each step starts from the current position, so the glide closes in faster than linearly; at
    // t = 1 it covers all that remains.
    scroll->SetHorizontalNormalizedPosition(current + std::clamp(t, 0.0f, 1.0f) * (m_targethorizontal - current));
    if (t >= 1.0f) m_stopMove = true;
}

void QorPageView::pageTo(int index) {
    if (index < 0 || index >= static_cast<int>(m_posList.size())) return;
    if (QorScrollRect* scroll = m_rect.Get()) scroll->SetHorizontalNormalizedPosition(m_posList[index]);
    SetCurrent(index);
    GetIndex(index);
}

void QorPageView::GetIndex(int index) {
    const Host::Transform* list = toggleList.Get();
    if (!list || index < 0 || index >= list->childCount()) return;
    if (auto* toggle = list->GetChild(index)->gameObject()->GetComponent<Host::Toggle>()) toggle->SetIsOn(true);
}

void QorPageView::SetCurrent(int index) {
    if (index == m_currentPageIndex) return;
    // Stored before the callback, so a listener reading currentPageIndex sees the new page. The
    // index starts at -1, so page 0 is reported too.
    m_currentPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
}

}  // namespace Qor::UI
