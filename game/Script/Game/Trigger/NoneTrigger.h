// NoneTrigger: a trigger without a condition: it runs its callbacks on its first frame and fires
// on every physics step (once more in Once mode, then it disables itself). Main thread.
#pragma once

#include "game/Script/Game/Trigger/UnitBehaviourTriggerBase.h"

class NoneTrigger : public UnitBehaviourTriggerBase {
protected:
    void Start() override;
    bool CheckAndTrigger() override;

private:
    static const Host::TypeRegistration reflection_;
};
