#include "host/render/CameraRig.h"

#include <algorithm>

#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/render/CameraBrain.h"
#include "host/render/VirtualCamera.h"

namespace Host {

namespace {
EngineLocal<CameraRig> g_rig;

// Full strength through the sustain, then down to nothing at the end of the duration.
float Envelope(const ImpulseDefinition& d, float age) {
    if (age < 0.0f || age >= d.duration) return 0.0f;
    if (age <= d.sustainTime) return 1.0f;
    const float fade = d.duration - d.sustainTime;
    return fade > 0.0f ? 1.0f - (age - d.sustainTime) / fade : 0.0f;
}
}  // namespace

CameraRig::CameraRig(EngineContext& engine) {
    engine.loop().AddHook(LoopPhase::LateUpdate, 0, [this] { Step(); });
}

CameraRig::~CameraRig() = default;

CameraRig* CameraRig::Current() {
    return g_rig.Get();
}

Vector3 CameraRig::OffsetAt(Vector3 position, int mask) const {
    const double now = Time::timeAsDouble();
    Vector3 sum;
    for (const Impulse& i : impulses_) {
        if ((i.definition.channel & mask) == 0) continue;
        float strength = Envelope(i.definition, static_cast<float>(now - i.startTime));
        if (i.definition.type != ImpulseType::Uniform) {
            const float reach = i.definition.dissipationDistance;
            const float d = Vector3::Distance(position, i.origin);
            strength *= reach > 0.0f ? std::max(0.0f, 1.0f - d / reach) : 0.0f;
        }
        sum += i.velocity * strength;
    }
    return sum;
}

void CameraRig::Step() {
    const double now = Time::timeAsDouble();
    std::erase_if(impulses_, [now](const Impulse& i) { return now - i.startTime >= i.definition.duration; });
    World* w = World::Current();
    if (!w) return;
    const float dt = Time::DeltaTime();
    const std::vector<VirtualCamera*> cameras = w->FindObjectsOfType<VirtualCamera>();
    for (VirtualCamera* v : cameras)
        if (v->enabled()) v->UpdateState(dt);
    VirtualCamera* live = VirtualCamera::LiveOf(cameras);
    for (CameraBrain* b : w->FindObjectsOfType<CameraBrain>())
        if (b->enabled()) b->Show(live);
}

}  // namespace Host
