// EnterDistanceTrigger: fires when the hero comes within Distance (inclusive) of this object, and
// again only after the hero has gone beyond it. Without a hero at its first frame it never fires.
// Main thread.
#pragma once

#include "game/Script/Game/Trigger/UnitBehaviourTriggerBase.h"
#include "host/object/Object.h"

namespace Host {
class Transform;
}

class EnterDistanceTrigger : public UnitBehaviourTriggerBase {
public:
    // Set per scene object, in world units.
    float Distance = 5;

protected:
    void Start() override;
    bool CheckAndTrigger() override;
    void OnReset() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<Host::Transform> _playerTrans;
    bool _hasTriggered = false;
};
