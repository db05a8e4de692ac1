// NpcBehaviour: a villager's behaviour. It cowers while any of its attackers lives, then waits for
// the hero with a rescue marker; near the hero a rescue panel shows, whose button counts the
// rescue for the task chain and starts the talk cut-in, after which the villager walks to its
// prayer point and prays for good. It swings its speech bubble and keeps its panel at its screen
// position. It runs the base's per-frame step. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/assets/Template.h"
#include "host/base/Vector3.h"
#include "host/nav/NavMeshAgent.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

class BubbleTip;
class EnemyBehaviour;
namespace Host {
class Collider;
}

class NpcBehaviour : public Behaviour {
public:
    bool IsRescued() const { return _isRescue; }
    Host::NavMeshAgent* NavMeshAgent() const { return navMeshAgent.Get(); }
    void SetNavMeshAgent(Host::NavMeshAgent* agent) { navMeshAgent = agent; }

    // From the Rescue state: opens the hidden rescue panel and binds its button to this villager.
    void OnRescue();
    // The Dead state's handler: the navigation agent is switched off.
    void OnDie();
    // Shows or hides the speech bubble; hiding ends its blink first. Nothing without a bubble.
    void ShowBubbleTip(bool show);
    // Unless the villager cowers, destroys the first active "Arrow" among it and its descendants.
    void RemoveArrowIfNotBeAttack();
    // The rescue button's action: rescued, counted for the task chain, panel and marker gone.
    void TriggerRescueTask();

    // All attackers count as dead: none listed, or none alive with an active object.
    bool AreAllEnemiesDead() const;
    Host::GameObject* RescuePanel() const { return _rescueFarmerUIPanel.Get(); }
    Host::GameObject* CurrentIndicator() const { return currentIndicator.Get(); }

    // Set per scene object.
    Host::Vector3 _offsetVector;
    std::shared_ptr<Host::Template> rescueIndicatorPrefab;
    float _moveSpeed = 2;  // metres per second
    Host::Ref<BubbleTip> bubbleTip;
    Host::Ref<Host::Transform> prayTrans;
    std::vector<Host::Ref<EnemyBehaviour>> Enemys;

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(Host::Collider* other) override;
    void OnTriggerStay(Host::Collider* other) override;
    void OnTriggerExit(Host::Collider* other) override;

private:
    static const Host::TypeRegistration reflection_;
    void SwitchToRescueIndicator();
    void ClearIndicator();
    void ShowRescuePanel(bool show);
    void FindBubbleBackground();

    Host::Ref<Host::GameObject> _rescueFarmerUIPanel;
    Host::Ref<Host::GameObject> currentIndicator;
    Host::Ref<Host::Transform> arrowPoint;
    Host::Ref<Host::NavMeshAgent> navMeshAgent;
    Host::Ref<Host::Transform> bubbleBG;
    Host::Vector3 bubbleBGOriginalRotation;
    bool _isRescue = false;
};
