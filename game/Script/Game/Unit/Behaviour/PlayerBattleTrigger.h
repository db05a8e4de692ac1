// PlayerBattleTrigger: the hero's battle sensor. Keeps the map's list of enemies within the hero's
// attack distance, refreshed every detectionInterval seconds of physics steps, and a trigger ball
// whose radius follows that distance. Main thread.
#pragma once

#include <vector>

#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/physics/SphereCollider.h"
#include "host/reflect/TypeRegistration.h"

class EnemyBehaviour;
class PlayerBehaviour;

class PlayerBattleTrigger : public Host::Behaviour {
public:
    void SetRadius(float radius);
    // Seconds; below 0.01 become 0.01.
    void SetDetectionInterval(float seconds);
    float DetectionInterval() const { return detectionInterval; }
    // Stored only: the detection goes by the map's enemy list.
    void SetEnemyLayerMask(int mask) { enemyLayerMask = mask; }
    int EnemyLayerMask() const { return enemyLayerMask; }
    Host::SphereCollider* SphereCollider() const { return sphereCollider.Get(); }

    // Lists the valid enemies within the attack distance and drops those beyond it.
    void PerformEnemyDetection();
    // Active, with unit and stats, health above 0, not dying, active as a behaviour.
    bool IsEnemyValid(EnemyBehaviour* enemy) const;
    void OnEnemyInRange(EnemyBehaviour* enemy);
    void OnEnemyOutRange(EnemyBehaviour* enemy);

    float detectionInterval = 0.1f;  // seconds

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    void TakeHero();

    int enemyLayerMask = -1;
    Host::Ref<Host::SphereCollider> sphereCollider;
    Host::Ref<PlayerBehaviour> player;
    float _lastAttackDistance = -1;
    float _detectionTimer = 0;
    // Kept between scans: the enemies found in range, and the listed ones walked while the walk
    // removes from the list.
    std::vector<EnemyBehaviour*> _foundInRange;
    std::vector<Host::Ref<EnemyBehaviour>> _listedWalk;
};
