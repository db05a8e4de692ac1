// Host::HorizontalLayoutGroup: places the active child rectangles of its object side by side, left
// to right in sibling order (HorizontalOrVerticalLayoutGroup). Main thread.
#pragma once

#include "host/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Host {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HOST_REFLECTED;
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}

    // Places the children now.
    void SetLayoutHorizontal() { SetLayout(); }
};

}  // namespace Host
