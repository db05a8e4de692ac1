// Host::LineRenderer: a polyline through a list of points (world space unless set otherwise) with
// a width from start to end. Main thread.
#pragma once

#include <vector>

#include "host/reflect/TypeRegistration.h"
#include "host/render/Renderer.h"

namespace Host {

class LineRenderer : public Renderer {
public:
    ~LineRenderer() override;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (the origin when empty) or cuts the list.
    void SetPositionCount(int count);
    // Out-of-range indices are refused with an error (and read as the origin).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 p);
    const std::vector<Vector3>& GetPositions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }

    // The points' box grown by the widest width; a point at the object when there are none.
    Bounds bounds() const override;

private:
    HOST_REFLECTED;
    bool InRange(int index, const char* what) const;

    std::vector<Vector3> positions_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    float widthMultiplier_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace Host
