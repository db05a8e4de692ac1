// Host::HorizontalOrVerticalLayoutGroup: places the active child rectangles of its object one
// after the other along one axis (left to right, or top to bottom) in sibling order at their own
// sizes, inside a padding and with spacing between them, aligned in the free space by
// childAlignment. It arranges them every frame after the components' LateUpdate and when asked
// (LayoutRebuilder). HorizontalLayoutGroup and VerticalLayoutGroup pick the axis. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Text.h"

namespace Host {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class HorizontalOrVerticalLayoutGroup : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }
    // 0: children side by side (horizontal), 1: one below the other (vertical).
    int layoutAxis() const { return axis_; }

    // Places the children now.
    void SetLayout();
    // What the group asks for along `axis` (0 width, 1 height): its padding, and its active
    // children one after the other with the gaps between them along its own axis, or the largest
    // of them across it. Children count at their current sizes when `preferred`, at none otherwise.
    float LayoutSize(int axis, bool preferred) const;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }

private:
    int axis_;
    float spacing_ = 0.0f;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace Host
