// Unseal: the gem seal's zone. The hero walking in opens the "Unseal" view for the seal's unit,
// unless the seal battle has been started (the saved "IsFinishBattle") or the zone's own view is
// still busy with the current task; walking out closes it. The view announces each gem in place
// ("OnShowMapGem"), which the zone shows on the map, and the complete seal ("OnShowMapGemFire"),
// on which it hides the map gems and lights its fires. Main thread.
#pragma once

#include <vector>

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class EventData;
class Unit;

class Unseal : public Host::Behaviour {
public:
    // The view this zone opened, while it exists.
    Host::GameObject* UnsealUpUI() const { return _unsealUpUI.Get(); }

    // Set per scene object.
    Host::Vector3 _offectVector;                            // world offset of the view's place over the zone
    std::vector<Host::Ref<Host::GameObject>> _gemMapList;   // one map gem per socket, in the view's order
    std::vector<Host::Ref<Host::GameObject>> _gemFireList;  // lit when the seal is complete

protected:
    void Start() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;
    void Update() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void OnShowMapGem(EventData* data);
    void OnShowMapGemFire(EventData* data);

    Host::Ref<Host::GameObject> _unsealUpUI;
    Host::Ref<::Unit> _unit;
    bool _isBattle = false;
};
