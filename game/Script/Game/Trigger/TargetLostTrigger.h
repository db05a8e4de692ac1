// TargetLostTrigger: fires when the watched object goes from active to inactive (a missing target
// counts as inactive), and shows its root object when it fires; the root is hidden when the
// trigger is made. Main thread.
#pragma once

#include "game/Script/Game/Trigger/UnitBehaviourTriggerBase.h"
#include "host/object/Object.h"

namespace Host {
class GameObject;
class Transform;
}  // namespace Host

class TargetLostTrigger : public UnitBehaviourTriggerBase {
public:
    // Set per scene object.
    Host::Ref<Host::Transform> target;
    Host::Ref<Host::GameObject> root;

protected:
    void Awake() override;
    bool CheckAndTrigger() override;
    void OnFinish() override;
    void OnReset() override;

private:
    static const Host::TypeRegistration reflection_;
    bool _lastTargetActive = true;
};
