#include "core/Runtime/UI/RTL/LayoutRtlAlignment.h"

#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/object/GameObject.h"
#include "host/ui/HorizontalLayoutGroup.h"

void LayoutRtlAlignment::ApplyRtlAlignment(Host::HorizontalLayoutGroup* group) {
    if (!group) return;
    group->SetChildAlignment(RTLSupport::RemapToRtlAlignment(group->childAlignment()));
}

void LayoutRtlAlignment::Awake() {
    if (!RTLSupport::IsActive()) return;
    for (Host::HorizontalLayoutGroup* group : gameObject()->GetComponentsInChildren<Host::HorizontalLayoutGroup>(true))
        ApplyRtlAlignment(group);
}
