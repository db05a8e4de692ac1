/*
 * Places a virtual camera and picks the live one. UpdateState advances the orbit, moves the
 * transform to the follow and aim result, and stores that placement plus any impulse shake as the
 * state. OnEnable takes a running number, which LiveOf uses to settle equal priorities; Live
 * applies LiveOf to the current world's cameras.
 */
#include "host/render/VirtualCamera.h"

#include "host/base/Mathf.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/CameraRig.h"
#include "host/render/CameraType.h"
#include "host/render/ImpulseSource.h"

namespace Host {

namespace {
const TypeRegistration kLens = RegisterType<LensSettings>("Host.LensSettings")
                                   .Module("Host")
                                   .Field("fieldOfView", &LensSettings::fieldOfView)
                                   .Field("orthographicSize", &LensSettings::orthographicSize)
                                   .Field("orthographic", &LensSettings::orthographic)
                                   .Field("nearClipPlane", &LensSettings::nearClipPlane)
                                   .Field("farClipPlane", &LensSettings::farClipPlane);
const EnumRegistration kCameraType = RegisterEnum<CameraType>("Host.CameraType");
const TypeRegistration kAxis = RegisterType<OrbitalAxis>("Host.OrbitalAxis")
                                   .Module("Host")
                                   .Field("value", &OrbitalAxis::value)
                                   .Field("maxSpeed", &OrbitalAxis::maxSpeed);
std::uint64_t g_enableCount = 0;
}  // namespace

const TypeRegistration VirtualCamera::reflection_ =
    RegisterType<VirtualCamera>("Host.VirtualCamera")
        .Base<Behaviour>()
        .Module("Host")
        .Field("priority", &VirtualCamera::priority_)
        .Field("follow", &VirtualCamera::follow_)
        .Field("lookAt", &VirtualCamera::lookAt_)
        .Field("lens", &VirtualCamera::lens_)
        .Field("followOffset", &VirtualCamera::followOffset_)
        .Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset_)
        .Field("xAxis", &VirtualCamera::xAxis_);

VirtualCamera::~VirtualCamera() = default;

void VirtualCamera::Awake() {
    CameraRig::Current();
    // Starts the state at the object's own placement, which is what readers get until the first
    // UpdateState.
    statePosition_ = transform()->position();
    stateRotation_ = transform()->rotation();
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a new, higher number, so a camera switched off and on wins ties from
    // then on.
    enabledSequence_ = ++g_enableCount;
}

VirtualCamera* VirtualCamera::Live() {
    World* w = World::Current();
    return w ? LiveOf(w->FindObjectsOfType<VirtualCamera>()) : nullptr;
}

VirtualCamera* VirtualCamera::LiveOf(const std::vector<VirtualCamera*>& cameras) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : cameras) {
        if (!v->enabled()) continue;
        // For priorities 10, 20 and 20 with sequence numbers 3, 1 and 2, the last is chosen:
        // priority decides first, the number only between equals.
        if (!best || v->priority_ > best->priority_ ||
            (v->priority_ == best->priority_ && v->enabledSequence_ > best->enabledSequence_))
            best = v;
    }
    return best;
}

void VirtualCamera::UpdateState(float dt) {
    xAxis_.value += xAxis_.inputAxisValue * xAxis_.maxSpeed * dt;
    // Wraps the angle so that it cannot grow without bound: 170 degrees plus a turn of 30 is 200,
    // kept as -160.
    xAxis_.value = Mathf::DeltaAngle(0.0f, xAxis_.value);

    Transform* t = transform();
    // The transform's own values stand in for a stage that has no target.
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    if (Transform* target = follow_.Get())
        position = target->position() + Quaternion::AngleAxis(xAxis_.value, Vector3::up()) * followOffset_;
    if (Transform* aim = lookAt_.Get()) {
        const Vector3 dir = aim->position() + trackedObjectOffset_ - position;
        // An aim point within about 1e-5 units of the camera gives no usable direction, so the
        // rotation is left as it was.
        if (dir.SqrMagnitude() > 1e-10f) rotation = Quaternion::LookRotation(dir);
    }
    // Written before the shake is added: without a follow target this position is read back on the
    // next update, and a shake stored in it would add up.
    t->SetPositionAndRotation(position, rotation);

    Vector3 shake;
    if (const ImpulseListener* listener = GetComponent<ImpulseListener>(); listener && listener->enabled())
        if (const CameraRig* rig = CameraRig::Current())
            shake = rig->OffsetAt(position, listener->channelMask()) * listener->gain();
    statePosition_ = position + shake;
    stateRotation_ = rotation;
}

}  // namespace Host
