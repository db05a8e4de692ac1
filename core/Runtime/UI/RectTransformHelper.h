// Qor::RectTransformHelper (world-space geometry of UI rectangles, through one shared corner
// array), Qor::RectTransformExtensions (sizes, corner placement, pivot and anchor presets) and the
// presets. Main thread (the shared array).
#pragma once

#include <array>

#include "host/base/EnumNames.h"
#include "host/base/Rect.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host {
class RectTransform;
}

namespace Qor {

// The numbers are row indices into the anchor table of SetAnchor. Values 0 to 8 put both anchors
// on one point, going row by row from the top left; the later ones spread the anchors along one
// side or over the whole parent. A new value needs a table row and a wider range check there.
enum class AnchorPresets {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottonCenter = 7,
    BottomRight = 8,
    BottomStretch = 9,
    VertStretchLeft = 10,
    VertStretchRight = 11,
    VertStretchCenter = 12,
    HorStretchTop = 13,
    HorStretchMiddle = 14,
    HorStretchBottom = 15,
    StretchAll = 16,
};
// Repeats the enumerators in declaration order, so an added or renamed preset has to be changed
// here as well.
HOST_ENUM_NAMES(AnchorPresets, TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft,
                BottonCenter, BottomRight, BottomStretch, VertStretchLeft, VertStretchRight, VertStretchCenter,
                HorStretchTop, HorStretchMiddle, HorStretchBottom, StretchAll);

// Row indices into the pivot table of SetPivot, top to bottom and left to right: MiddleRight is 5
// and stands for (1, 0.5).
enum class PivotPresets {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
HOST_ENUM_NAMES(PivotPresets, TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft,
                BottomCenter, BottomRight);

// Results are returned by value or written to the caller's variables, so they outlast the next
// call even though the corners behind them do not.
class RectTransformHelper {
public:
    static float GetWidthInWorldSpace(const Host::RectTransform& rt);
    static float GetHeightInWorldSpace(const Host::RectTransform& rt);
    static Host::Vector3 GetRightTopCorner(const Host::RectTransform& rt);
    static Host::Vector3 GetLeftBottomCorner(const Host::RectTransform& rt);
    static void GetLeftCorners(const Host::RectTransform& rt, Host::Vector3& leftTop, Host::Vector3& leftBottom);
    static void GetRightCorners(const Host::RectTransform& rt, Host::Vector3& rightTop, Host::Vector3& rightBottom);
    static Host::Vector3 GetLeftCenter(const Host::RectTransform& rt);
    static Host::Vector3 GetRightCenter(const Host::RectTransform& rt);
    static void GetXBounds(const Host::RectTransform& rt, float& xMin, float& xMax);
    static void GetYBounds(const Host::RectTransform& rt, float& yMin, float& yMax);
    static float GetBoundsXMin(const Host::RectTransform& rt);
    static float GetBoundsXMax(const Host::RectTransform& rt);
    static float GetBoundsYMin(const Host::RectTransform& rt);
    static float GetBoundsYMax(const Host::RectTransform& rt);
    // Suited to point tests against an unrotated rectangle; the size comes from two opposite
    // corners.
    static Host::Rect GetWorldRect(const Host::RectTransform& rt);

private:
    // Bottom left, top left, top right, bottom right.
    static const std::array<Host::Vector3, 4>& Corners(const Host::RectTransform& rt);
    // Overwritten by each measuring call, whichever rectangle it is for.
    static std::array<Host::Vector3, 4> m_TempCorners;
};

namespace RectTransformExtensions {
float GetWidth(const Host::RectTransform& rt);
float GetHeight(const Host::RectTransform& rt);
Host::Vector2 GetSize(const Host::RectTransform& rt);
void SetDefaultScale(Host::RectTransform& rt);
// Gives pivot, lower anchor and upper anchor the same normalized point.
void SetPivotAndAnchors(Host::RectTransform& rt, Host::Vector2 v);
void SetPositionOfPivot(Host::RectTransform& rt, Host::Vector2 p);
// The four corner setters take p in the parent's space and reckon with the unscaled size, so the
// corner meets p at scale 1 without rotation.
void SetLeftBottomPosition(Host::RectTransform& rt, Host::Vector2 p);
void SetLeftTopPosition(Host::RectTransform& rt, Host::Vector2 p);
void SetRightBottomPosition(Host::RectTransform& rt, Host::Vector2 p);
void SetRightTopPosition(Host::RectTransform& rt, Host::Vector2 p);
// Keeps the pivot where it is: the edges move by the pivot's share of the change.
void SetSize(Host::RectTransform& rt, Host::Vector2 s);
void SetWidth(Host::RectTransform& rt, float w);
void SetHeight(Host::RectTransform& rt, float h);
void ForceTransform(Host::RectTransform& rt, const Host::RectTransform& source);
void SetPivot(Host::RectTransform& rt, PivotPresets preset);
// The offset becomes the anchored position; leaving it out resets that position to zero.
void SetAnchor(Host::RectTransform& rt, AnchorPresets preset, float offsetX = 0.0f, float offsetY = 0.0f);
}  // namespace RectTransformExtensions

}  // namespace Qor
