// UI_StartWave: the start-wave panel of a wave's start zone, a scene object the zone shows while
// the hero stands in it. So far what the zone gives it: the actor id of the wave's map object; the
// start button comes with the small screens' own work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class UI_StartWave : public Host::Behaviour {
public:
    int ActorId() const { return _actorId; }
    void SetActorId(int id) { _actorId = id; }

private:
    static const Host::TypeRegistration reflection_;
    int _actorId = 0;
};
