// PlayCutScene: the "PlayCutScene" talk cut-in. This form holds the behaviour it was opened for
// and, at the end of its closing animation, sends a villager on to its prayer point and closes;
// the talk, its bubble line and the hidden scene UI come with the cut-in's own work. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Behaviour;

class PlayCutScene : public Host::Behaviour {
public:
    ::Behaviour* GetBehaviour() const;
    void SetBehaviour(::Behaviour* behaviour);

    // The closing animation's event: the behaviour's bubble hides, a villager walks to pray, and
    // the view closes. Nothing once the view is destroyed.
    void OnPlayCutSceneOutAnimEvent();

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<::Behaviour> behaviour_;
};
