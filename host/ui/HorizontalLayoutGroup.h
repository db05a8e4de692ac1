// Host::HorizontalLayoutGroup: places the active child rectangles of its object side by side,
// left to right in sibling order at their own sizes, inside a padding and with spacing between
// them, aligned in the free space by childAlignment. It arranges them every frame after the
// components' LateUpdate and when asked (LayoutRebuilder). Main thread.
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

class HorizontalLayoutGroup : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // Places the children now.
    void SetLayoutHorizontal();

protected:
    void OnEnable() override { SetLayoutHorizontal(); }
    void LateUpdate() override { SetLayoutHorizontal(); }

private:
    float spacing_ = 0.0f;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace Host
