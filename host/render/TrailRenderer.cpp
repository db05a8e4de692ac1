/*
 * Holds a trail as two parallel vectors, the points and the scaled times they were recorded at,
 * oldest first. PrepareFrame drops the expired front and may then append the current position,
 * Clear empties both, and bounds wraps what is left. Each change is made to both vectors alike, so
 * that an index means the same point in either.
 */
#include "host/render/TrailRenderer.h"

#include <algorithm>

#include "host/loop/Time.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/PointBounds.h"

namespace Host {

const TypeRegistration TrailRenderer::reflection_ = RegisterType<TrailRenderer>("Host.TrailRenderer")
                                                        .Base<Renderer>()
                                                        .Module("Host")
                                                        .Field("time", &TrailRenderer::time_)
                                                        .Field("minVertexDistance", &TrailRenderer::minVertexDistance_)
                                                        .Field("emitting", &TrailRenderer::emitting_)
                                                        .Field("startWidth", &TrailRenderer::startWidth_)
                                                        .Field("endWidth", &TrailRenderer::endWidth_);

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::Clear() {
    points_.clear();
    stamps_.clear();
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)] : Vector3::zero();
}

void TrailRenderer::PrepareFrame() {
    const double now = Time::timeAsDouble();
    // Stamps are appended in time order, so the count can stop at the first live one. With time_
    // at 5 and now at 12, a stamp of 6 goes and one of 7 stays.
    std::size_t expired = 0;
    while (expired < stamps_.size() && now - stamps_[expired] > time_) ++expired;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
    stamps_.erase(stamps_.begin(), stamps_.begin() + static_cast<std::ptrdiff_t>(expired));
    if (!emitting_) return;
    const Vector3 p = transform()->position();
    // The empty test must come first, since back() needs an element.
    if (points_.empty() || Vector3::Distance(points_.back(), p) >= minVertexDistance_) {
        points_.push_back(p);
        stamps_.push_back(now);
    }
}

Bounds TrailRenderer::bounds() const {
    return PointBounds(points_, nullptr, transform()->position(), std::max(startWidth_, endWidth_));
}

}  // namespace Host
