// Pray: a prayer site's zone. The hero walking in opens the "Pray" view for the site's unit,
// unless the player has already prayed there (the site's Pray mark is set) or the site's own view
// is still busy with the current task; walking out closes it. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class Unit;

class Pray : public Host::Behaviour {
public:
    // The view this zone opened, while it exists.
    Host::GameObject* PrayUpUI() const { return _prayUpUI.Get(); }

    // Set per scene object.
    Host::Vector3 _offectVector;  // world offset of the view's place over the zone

protected:
    void Start() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<Host::GameObject> _prayUpUI;
    Host::Ref<::Unit> _unit;
};
