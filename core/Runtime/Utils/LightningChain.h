// Qor::Utils::LightningChain: draws a jagged lightning line from a start to a target by random
// midpoint displacement into its object's line renderer, anew every frame unless time is stopped.
// Main thread.
#pragma once

#include <vector>

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class LineRenderer;
class Transform;
}  // namespace Host

namespace Qor::Utils {

class LightningChain : public Host::Behaviour {
public:
    // The smallest displacement that is still subdivided. However small (or zero), the halving
    // stops after MaxSubdivisionDepth levels, so a line never has more than 2^16 + 1 points.
    float detail = 1.0f;
    // The sideways displacement of the first midpoint.
    float displacement = 15.0f;
    Host::Ref<Host::Transform> start;
    Host::Ref<Host::Transform> target;
    // Used when the transform is none.
    Host::Vector3 startPosition;
    Host::Vector3 targetPosition;
    Host::Vector3 startOffset;
    Host::Vector3 targetOffset;
    float yOffset = 0.0f;

    static constexpr int MaxSubdivisionDepth = 16;

    const std::vector<Host::Vector3>& KeyPoints() const { return keyPoints_; }

protected:
    void Awake() override;
    void Update() override;

private:
    // `depth`: how often the displacement has been halved to reach `d`.
    void Subdivide(Host::Vector3 a, Host::Vector3 b, float d, int depth);

    Host::Ref<Host::LineRenderer> lineRenderer_;
    std::vector<Host::Vector3> keyPoints_;

    HOST_REFLECTED;
};

}  // namespace Qor::Utils
