// Qor::UI::QorContentSizeFitter: a content-size fitter that answers its own size change by
// rebuilding its parent's layout at once, at most once a frame, instead of waiting for the next
// layout pass. Main thread.
#pragma once

#include "host/ui/ContentSizeFitter.h"

namespace Qor::UI {

class QorContentSizeFitter : public Host::ContentSizeFitter {
public:
    void OnRectTransformDimensionsChange() override;

private:
    int lastFrameCnt = -1;
    Host::Ref<Host::RectTransform> m_Rect;
};

}  // namespace Qor::UI
