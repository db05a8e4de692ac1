/*
 * Adds up scaled frame time while enabled and asks the world to destroy the object when the total
 * reaches lifeTime_.
 */
#include "host/effects/SelfDestroyTimer.h"

#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"

namespace Host {

const TypeRegistration SelfDestroyTimer::reflection_ = RegisterType<SelfDestroyTimer>("Host.SelfDestroyTimer")
                                                           .Base<Behaviour>()
                                                           .Module("Host")
                                                           .Field("lifeTime", &SelfDestroyTimer::lifeTime_);

SelfDestroyTimer::~SelfDestroyTimer() = default;

void SelfDestroyTimer::Update() {
    if (fired_) return;
    elapsed_ += Time::DeltaTime();
    // A lifeTime_ of zero or less is reached on the first Update.
    if (elapsed_ < lifeTime_) return;
    // Set before the call, so later updates do not ask again.
    fired_ = true;
    gameObject()->world().Destroy(gameObject());
}

}  // namespace Host
