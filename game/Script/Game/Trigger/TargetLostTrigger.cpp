#include "game/Script/Game/Trigger/TargetLostTrigger.h"

#include "host/object/GameObject.h"
#include "host/object/Transform.h"

const Host::TypeRegistration TargetLostTrigger::reflection_ = Host::RegisterType<TargetLostTrigger>("TargetLostTrigger")
                                                                  .Base<UnitBehaviourTriggerBase>()
                                                                  .Field("target", &TargetLostTrigger::target)
                                                                  .Field("root", &TargetLostTrigger::root);

void TargetLostTrigger::Awake() {
    if (Host::GameObject* r = root.Get()) r->SetActive(false);
}

bool TargetLostTrigger::CheckAndTrigger() {
    Host::Transform* t = target.Get();
    const bool active = t && t->gameObject()->activeInHierarchy();
    if (!active && _lastTargetActive) {
        _lastTargetActive = false;
        return true;
    }
    if (active && !_lastTargetActive) _lastTargetActive = true;
    return false;
}

void TargetLostTrigger::OnFinish() {
    if (Host::GameObject* r = root.Get()) r->SetActive(true);
}
