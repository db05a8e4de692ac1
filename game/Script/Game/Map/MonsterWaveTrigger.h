// MonsterWaveTrigger: the start zone of a wave on the wave's map object. While the hero stands in
// it, it shows the start-wave panel (told which map object it belongs to) and keeps it on screen
// over the zone. The Activate task shows the zone on entry and hides it on completion. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class MonsterWaveTrigger : public Host::Behaviour {
public:
    // Set per scene object.
    Host::Ref<Host::GameObject> _startWaveUI;  // carries UI_StartWave; hidden until the hero enters
    Host::Vector3 _offectVector;               // world offset of the panel's place over the zone

protected:
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
};
