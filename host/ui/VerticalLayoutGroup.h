// Host::VerticalLayoutGroup: places the active child rectangles of its object one below the
// other, top to bottom in sibling order (HorizontalOrVerticalLayoutGroup). Main thread.
#pragma once

#include "host/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Host {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HOST_REFLECTED;
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}

    // Places the children now.
    void SetLayoutVertical() { SetLayout(); }
};

}  // namespace Host
