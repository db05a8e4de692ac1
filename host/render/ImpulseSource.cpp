/*
 * Registers the source and listener components for reflection and hands a source's impulses to the
 * current camera rig. Each impulse carries the object's position, the given velocity, the time of
 * the call and the source's definition; the listener's registered channel mask and gain are only
 * stored here.
 */
#include "host/render/ImpulseSource.h"

#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/CameraRig.h"

namespace Host {

const TypeRegistration ImpulseSource::reflection_ = RegisterType<ImpulseSource>("Host.ImpulseSource")
                                                        .Base<Behaviour>()
                                                        .Module("Host")
                                                        .Field("defaultVelocity", &ImpulseSource::defaultVelocity_);
const TypeRegistration ImpulseListener::reflection_ = RegisterType<ImpulseListener>("Host.ImpulseListener")
                                                          .Base<Behaviour>()
                                                          .Module("Host")
                                                          .Field("channelMask", &ImpulseListener::channelMask_)
                                                          .Field("gain", &ImpulseListener::gain_);

ImpulseSource::~ImpulseSource() = default;
ImpulseListener::~ImpulseListener() = default;

void ImpulseSource::GenerateImpulseWithVelocity(Vector3 velocity) {
    // Recorded before the rig is looked up, so lastVelocity() changes even when no rig is current
    // and nothing is emitted.
    lastVelocity_ = velocity;
    if (CameraRig* rig = CameraRig::Current())
        rig->Emit({transform()->position(), velocity, Time::timeAsDouble(), definition_});
}

}  // namespace Host
