/*
 * Rebuilds the parent's layout when this element's size changes, with the frame number as the
 * limit.
 */
#include "core/Runtime/UI/QorContentSizeFitter.h"

#include "host/loop/Time.h"
#include "host/ui/LayoutRebuilder.h"

namespace Qor::UI {

void QorContentSizeFitter::OnRectTransformDimensionsChange() {
    if (!m_Rect) m_Rect = dynamic_cast<Host::RectTransform*>(transform());
    Host::RectTransform* own = m_Rect.Get();
    if (!isActiveAndEnabled() || !own || !own->hasChanged()) return;
    const int frame = Host::Time::FrameCount();
    if (frame == lastFrameCnt) return;
    if (auto* parent = dynamic_cast<Host::RectTransform*>(own->parent())) {
        Host::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
        // Recorded only after a rebuild, so a call without a RectTransform parent does not use up
        // the frame.
        lastFrameCnt = frame;
    }
}

}  // namespace Qor::UI
