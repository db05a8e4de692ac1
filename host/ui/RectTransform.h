// Host::RectTransform: the transform of a UI object: a rectangle placed by anchors in its parent's
// rectangle, a pivot, an anchored position and a size offset. An object gets one in place of its
// Transform (AddComponent<RectTransform>). Main thread.
#pragma once

#include <array>

#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/object/Transform.h"

namespace Host {

// Told, on the components of an object, that its rectangle's size changed (its own change, or
// its parent's through stretched anchors).
class IRectTransformDimensionsChangeHandler {
public:
    virtual ~IRectTransformDimensionsChangeHandler() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Fractions of the parent's rectangle the corners are tied to.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // The point (as a fraction of this rectangle) the position, rotation and scale refer to.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // The pivot's offset from the point the anchors give it; stored as the local position.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // The size beyond the distance between the anchors.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors (sizeDelta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom-left, top-left, top-right, bottom-right, in local (relative to the pivot) or world units.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

private:
    // The parent's rectangle in its local units (empty at the origin for a parent without one).
    Rect ParentRect() const;
    // Where the anchors put the pivot, in the parent's local units.
    Vector2 AnchorReference() const;
    // Runs a change of this rectangle keeping the anchored positions of the rectangles below it.
    template <typename Fn>
    void ChangeRect(Fn&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};
HOST_ENUM_NAMES(RectTransform::Axis, Horizontal, Vertical);

}  // namespace Host
