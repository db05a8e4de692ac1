// Host::ILayoutElement and Host::LayoutUtility: what the components of an object tell the layout
// about the size of its rectangle (minimum, preferred and flexible, per axis; a negative value is
// not set). Among the components of one object the highest priority that sets a value decides it,
// the largest value among equals. Texts, images and layout groups answer as elements of priority 0.
// Main thread.
#pragma once

namespace Host {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Asked before the layout reads the values of an axis.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

class LayoutUtility {
public:
    // Along `axis` (0 horizontal): the minimum; the preferred, never below the minimum; the flexible.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
};

}  // namespace Host
