#include "host/ui/LayoutRebuilder.h"

#include "host/object/GameObject.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/HorizontalOrVerticalLayoutGroup.h"
#include "host/ui/RectTransform.h"

namespace Host {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!IsAlive(rect)) return;
    // Inner groups first, so an outer group places children whose own layout is done.
    for (Transform* child : rect->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) ForceRebuildLayoutImmediate(rt);
    // A fitter first takes its size from the children, then the group places them in it.
    for (ContentSizeFitter* f : rect->gameObject()->GetComponents<ContentSizeFitter>())
        if (f->isActiveAndEnabled()) {
            f->SetLayoutHorizontal();
            f->SetLayoutVertical();
        }
    for (HorizontalOrVerticalLayoutGroup* g : rect->gameObject()->GetComponents<HorizontalOrVerticalLayoutGroup>())
        if (g->isActiveAndEnabled()) g->SetLayout();
}

}  // namespace Host
