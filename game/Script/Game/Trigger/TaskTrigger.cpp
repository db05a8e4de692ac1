#include "game/Script/Game/Trigger/TaskTrigger.h"

#include "game/Script/Game/Unit/Unit.h"

const Host::TypeRegistration TaskTrigger::reflection_ =
    Host::RegisterType<TaskTrigger>("TaskTrigger")
        .Base<Host::Behaviour>()
        .Field("_actorId", &TaskTrigger::_actorId, Host::Visibility::Private)
        .Field("_triggerOnEnter", &TaskTrigger::_triggerOnEnter, Host::Visibility::Private)
        .Field("_targetTag", &TaskTrigger::_targetTag, Host::Visibility::Private);

void TaskTrigger::Awake() {
    _unit = GetComponent<::Unit>();
    if (::Unit* u = _unit.Get(); u && _actorId == 0) _actorId = u->ID();
}
