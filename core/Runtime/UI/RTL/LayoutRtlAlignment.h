// LayoutRtlAlignment: under Arabic, mirrors the child alignment of every layout group on its
// object and below, once, when it is created. Main thread.
#pragma once

#include "host/object/Component.h"

namespace Host {
class HorizontalOrVerticalLayoutGroup;
}

class LayoutRtlAlignment : public Host::Behaviour {
public:
    // Sets the group's alignment to its right-to-left form; nothing for a missing group.
    static void ApplyRtlAlignment(Host::HorizontalOrVerticalLayoutGroup* group);

protected:
    void Awake() override;
};
