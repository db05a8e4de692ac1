// Host::TrailRenderer: a trail behind a moving object: each drawn frame it records the object's
// position (when it moved at least the minimum vertex distance) and drops points older than
// `time` seconds of scaled time. Clear removes every point. Main thread.
#pragma once

#include <vector>

#include "host/reflect/TypeRegistration.h"
#include "host/render/Renderer.h"

namespace Host {

class TrailRenderer : public Renderer {
public:
    ~TrailRenderer() override;

    // How long a point lasts, in seconds.
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    // While false no new points are added; old ones still expire.
    bool emitting() const { return emitting_; }
    void SetEmitting(bool v) { emitting_ = v; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }

    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first; out-of-range indices read as the origin.
    Vector3 GetPosition(int index) const;

    Bounds bounds() const override;

protected:
    void PrepareFrame() override;

private:
    HOST_REFLECTED;
    std::vector<Vector3> points_;
    std::vector<double> stamps_;
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    float startWidth_ = 1.0f;
    float endWidth_ = 0.0f;
};

}  // namespace Host
