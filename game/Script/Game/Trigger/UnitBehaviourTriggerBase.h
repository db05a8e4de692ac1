// UnitBehaviourTriggerBase: a scene component that tests one condition every physics step and,
// when it holds, runs the callbacks the scene binds and then its own finishing step. In Once mode
// it then disables itself until Reset. Its steps and each condition's are patchable
// (TriggerPatchNumbers.h). Main thread.
#pragma once

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/object/Component.h"
#include "host/reflect/SceneEvent.h"
#include "host/reflect/TypeRegistration.h"

class UnitBehaviourTriggerBase : public Host::Behaviour {
public:
    // Arms the trigger again and clears what the condition remembers.
    void Reset();
    bool IsDisabled() const { return _isDisabled; }

    // Set per scene object.
    Brask::GameEnum::TriggerMode Mode = Brask::GameEnum::TriggerMode::Multiple;
    Host::SceneEvent<> engrelEvent;

protected:
    void FixedUpdate() override;
    virtual bool CheckAndTrigger() = 0;
    virtual void OnFinish() {}
    virtual void OnReset() {}

private:
    static const Host::TypeRegistration reflection_;
    bool _isDisabled = false;
};
