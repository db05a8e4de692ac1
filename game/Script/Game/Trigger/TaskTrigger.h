// TaskTrigger: a trigger volume that serves the explore and collect tasks of the task chain: the
// task type it counts for, the actor id it reports and the tag that counts. This form carries the
// volume's settings and its actor id; the counting on entry comes with the task chain. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class TaskTrigger : public Host::Behaviour {
public:
    int ActorId() const { return _actorId; }
    void SetActorId(int id) { _actorId = id; }

    // Set per scene object (or by the resource that adds the volume).
    Brask::GameEnum::TaskType taskType{};

protected:
    // Takes the unit of the same object, and its id when none is set.
    void Awake() override;

private:
    static const Host::TypeRegistration reflection_;
    int _actorId = 0;
    bool _triggerOnEnter = true;
    std::string _targetTag = "Player";
    Host::Ref<::Unit> _unit;
};
