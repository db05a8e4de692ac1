/*
 * Swaps left child anchors for right ones through RTLSupport::RemapToRtlAlignment in one pass at
 * creation; other anchors keep their value, so a second pass over a group changes nothing.
 */
#include "core/Runtime/UI/RTL/LayoutRtlAlignment.h"

#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/object/GameObject.h"
#include "host/ui/HorizontalOrVerticalLayoutGroup.h"

void LayoutRtlAlignment::ApplyRtlAlignment(Host::HorizontalOrVerticalLayoutGroup* group) {
    if (!group) return;
    group->SetChildAlignment(RTLSupport::RemapToRtlAlignment(group->childAlignment()));
}

void LayoutRtlAlignment::Awake() {
    if (!RTLSupport::IsActive()) return;
    for (Host::HorizontalOrVerticalLayoutGroup* group : gameObject()->GetComponentsInChildren<Host::HorizontalOrVerticalLayoutGroup>(true))
        ApplyRtlAlignment(group);
}
