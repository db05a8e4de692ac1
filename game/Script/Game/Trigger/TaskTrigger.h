// TaskTrigger: a trigger volume that serves the explore and collect tasks of the task chain: the
// task type it counts for, the actor id it reports and the tag that counts. When a collider of
// that tag enters while the chain's current task is of the volume's type, an explore volume marks
// its actor id and a collect volume counts one more under the task's resource id; then the task
// tests its condition at once. It stays armed. Main thread.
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
    void OnTriggerEnter(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
    int _actorId = 0;
    bool _triggerOnEnter = true;
    std::string _targetTag = "Player";
    Host::Ref<::Unit> _unit;
};
