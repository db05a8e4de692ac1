#include "host/ui/LayoutRebuilder.h"

#include "host/object/GameObject.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/RectTransform.h"

namespace Host {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!IsAlive(rect)) return;
    // Inner groups first, so an outer group places children whose own layout is done.
    for (Transform* child : rect->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) ForceRebuildLayoutImmediate(rt);
    for (HorizontalLayoutGroup* g : rect->gameObject()->GetComponents<HorizontalLayoutGroup>())
        if (g->isActiveAndEnabled()) g->SetLayoutHorizontal();
}

}  // namespace Host
