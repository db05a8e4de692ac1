/*
 * Keeps the impulses in flight and runs the virtual cameras once a frame from a LateUpdate hook.
 * Step drops finished impulses, updates the enabled virtual cameras, picks the live one and hands
 * it to the enabled brains. OffsetAt sums the impulses at a position, each shaped over time by
 * Envelope.
 */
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

// The keys' straight-line value at `t`, held flat before the first key and after the last.
float Curve(const std::vector<Vector2>& keys, float t) {
    // The keys must not be empty and should rise in x; Envelope checks for empty shapes before
    // calling.
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].x) continue;
        const Vector2 a = keys[i - 1], b = keys[i];
        return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

// The attack's rise, full strength through the sustain, then down to nothing at the end of the
// duration.
float Envelope(const ImpulseDefinition& d, float age) {
    if (age < 0.0f || age >= d.duration) return 0.0f;
    // The attack shape is read in seconds, the decay shape over 0-1 of the time left. With an
    // attack of 0.2, a sustain of 0.3 and a duration of 1, age 0.75 is halfway down the fade.
    const float attack = d.attackShape.empty() ? 0.0f : std::min(d.attackShape.back().x, d.duration);
    if (age < attack) return Curve(d.attackShape, age);
    if (age <= attack + d.sustainTime) return 1.0f;
    const float fade = d.duration - attack - d.sustainTime;
    if (fade <= 0.0f) return 0.0f;
    const float f = (age - attack - d.sustainTime) / fade;
    return d.decayShape.empty() ? 1.0f - f : Curve(d.decayShape, f);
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
        // Subtracted as doubles, so precision holds up however long the host has run.
        float strength = Envelope(i.definition, static_cast<float>(now - i.startTime));
        if (i.definition.type != ImpulseType::Uniform) {
            const float reach = i.definition.dissipationDistance;
            const float d = Vector3::Distance(position, i.origin);
            // Strength falls in a straight line with distance: with a reach of 10, a listener 4
            // away gets 0.6 of it.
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
    w->FindObjectsOfType(cameras_);
    for (VirtualCamera* v : cameras_)
        if (v->enabled()) v->UpdateState(dt);
    // Chosen after the updates, so the brains copy this frame's placement.
    VirtualCamera* live = VirtualCamera::LiveOf(cameras_);
    w->FindObjectsOfType(brains_);
    for (CameraBrain* b : brains_)
        if (b->enabled()) b->Show(live);
}

}  // namespace Host
