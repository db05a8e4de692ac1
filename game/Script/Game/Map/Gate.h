// Gate: a broken bridge that the player repairs with the materials of its Building row. While the
// hero stands in its volume it shows its repair panel over the gate; the gate's Finish task swaps
// the broken bridge for the new one, and a gate whose task the chain has already reached shows
// the new bridge from the start. Main thread.
#pragma once

#include <string>
#include <vector>

#include "game/Script/Game/Resource/Resource.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class IRequestedView;
class Unit;

class Gate : public Host::Behaviour {
public:
    // Hides the old bridge, shows the new one and its animation, disables the gate's collider.
    void ShowNewBridge();
    // The repair materials, in the Building row's order.
    const std::vector<Resource>& GetRequiredResources() const { return _resources; }

    // Set per scene object.
    Host::Ref<Host::GameObject> _repairUI;  // carries UI_Repair; hidden on the first frame
    Host::Vector3 _offsetVector;            // world offset of the panel's place over the gate
    std::string _playerTag = "Player";
    Host::Ref<Host::GameObject> _oldBridge;
    Host::Ref<Host::GameObject> _newBridge;
    Host::Ref<Host::GameObject> _brtidgeAnim;
    int taskID = 0;  // the chain position from which the bridge counts as repaired

protected:
    // The unit, the materials, the panel and the bridge as far as the chain has come.
    void Start() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    void LoadResources();
    void SetUpRepairUI();
    // The bridge as far as the chain has come, once the chain has its tasks.
    void SetUpBridge();

    bool _inRange = false;
    bool _bridgeSetUp = false;
    Host::Ref<::Unit> _unit;
    std::vector<Resource> _resources;
    // The panel's repair view (its UI_Repair), filled once; null when the panel has none.
    Host::Ref<Host::Behaviour> _uiRepair;
    IRequestedView* RepairView() const;
};
