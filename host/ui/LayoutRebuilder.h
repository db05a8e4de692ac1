// Host::LayoutRebuilder: sizes the content-size fitters and arranges the layout groups of a
// rectangle and the rectangles below it at once, for code that reads sizes and places right
// after changing them. Main thread.
#pragma once

namespace Host {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace Host
