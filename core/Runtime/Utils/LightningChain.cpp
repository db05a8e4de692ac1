#include "core/Runtime/Utils/LightningChain.h"

#include <cmath>

#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/LineRenderer.h"

namespace Qor::Utils {

const Host::TypeRegistration LightningChain::reflection_ =
    Host::RegisterType<LightningChain>("Qor.Utils.LightningChain")
        .Base<Host::Behaviour>()
        .Field("detail", &LightningChain::detail)
        .Field("displacement", &LightningChain::displacement)
        .Field("start", &LightningChain::start)
        .Field("target", &LightningChain::target)
        .Field("startPosition", &LightningChain::startPosition)
        .Field("targetPosition", &LightningChain::targetPosition)
        .Field("startOffset", &LightningChain::startOffset)
        .Field("targetOffset", &LightningChain::targetOffset)
        .Field("yOffset", &LightningChain::yOffset);

void LightningChain::Awake() {
    lineRenderer_ = gameObject()->GetComponent<Host::LineRenderer>();
    keyPoints_.clear();
}

void LightningChain::Update() {
    if (std::abs(Host::Time::TimeScale()) < 1e-5f) return;
    keyPoints_.clear();
    const Host::Vector3 up = Host::Vector3::up() * yOffset;
    const Host::Vector3 s = (start ? start->position() : startPosition) + up + startOffset;
    const Host::Vector3 t = (target ? target->position() : targetPosition) + up;
    Subdivide(s, t + targetOffset, displacement, 0);
    keyPoints_.push_back(t);
    if (lineRenderer_) lineRenderer_->SetPositions(keyPoints_);
}

void LightningChain::Subdivide(Host::Vector3 a, Host::Vector3 b, float d, int depth) {
    // A detail of zero or below (or an endless displacement) would never end the halving: a
    // displacement that is no longer positive and a bounded depth end it whatever the settings.
    while (d >= detail && d > 0.0f && depth < MaxSubdivisionDepth) {
        Host::Vector3 m = (a + b) * 0.5f;
        m.x += d * (Host::Random::value() - 0.5f);
        m.y += d * (Host::Random::value() - 0.5f);
        m.z += d * (Host::Random::value() - 0.5f);
        d *= 0.5f;
        ++depth;
        Subdivide(a, m, d, depth);
        a = m;
    }
    keyPoints_.push_back(a);
}

}  // namespace Qor::Utils
