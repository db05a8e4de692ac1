/*
 * Keeps a line's points and computes the box around them. Both indexed accessors go through
 * InRange(), which logs a bad index so that a read can fall back to the origin and a write can be
 * skipped. The box depends on the points, the widths and the object's transform.
 */
#include "host/render/LineRenderer.h"

#include <algorithm>

#include "host/base/Log.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/PointBounds.h"

namespace Host {

const TypeRegistration LineRenderer::reflection_ = RegisterType<LineRenderer>("Host.LineRenderer")
                                                       .Base<Renderer>()
                                                       .Module("Host")
                                                       .Field("positions", &LineRenderer::positions_)
                                                       .Field("startWidth", &LineRenderer::startWidth_)
                                                       .Field("endWidth", &LineRenderer::endWidth_)
                                                       .Field("widthMultiplier", &LineRenderer::widthMultiplier_)
                                                       .Field("startColor", &LineRenderer::startColor_)
                                                       .Field("endColor", &LineRenderer::endColor_)
                                                       .Field("useWorldSpace", &LineRenderer::useWorldSpace_)
                                                       .Field("loop", &LineRenderer::loop_);

LineRenderer::~LineRenderer() = default;

// With points A and B, a count of 4 gives A, B, B, B and a count of 1 gives A; a negative count
// empties the list.
void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    const Vector3 fill = positions_.empty() ? Vector3::zero() : positions_.back();
    positions_.resize(static_cast<std::size_t>(count), fill);
}

// The accessor passes its own name as `what`, so the error tells which call had the bad index.
bool LineRenderer::InRange(int index, const char* what) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::Error(std::string("LineRenderer.") + what + " index " + std::to_string(index) + " is out of bounds (" +
               std::to_string(positionCount()) + " positions)");
    return false;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return InRange(index, "GetPosition") ? positions_[static_cast<std::size_t>(index)] : Vector3::zero();
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (InRange(index, "SetPosition")) positions_[static_cast<std::size_t>(index)] = p;
}

Bounds LineRenderer::bounds() const {
    // Widths of 0.2 and 0.5 with a multiplier of 2 give 1.0.
    const float width = std::max(startWidth_, endWidth_) * widthMultiplier_;
    // World-space points need no transform, hence the null; the object's position is passed as
    // well, for a line with no points.
    return PointBounds(positions_, useWorldSpace_ ? nullptr : transform(), transform()->position(), width);
}

}  // namespace Host
