// ChildrenReorder: under Arabic, reverses a span of its object's children once, when it is
// created, so that rows read from the right. Main thread.
#pragma once

#include "host/object/Component.h"

class ChildrenReorder : public Host::Behaviour {
public:
    int startIndex = 0;
    // The last child of the span; outside 1 .. count - 2 the span runs to the last child.
    int endIndex = 0;

protected:
    void Awake() override;
};
