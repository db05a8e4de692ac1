/*
 * Keeps the map's in-range list by measuring distances, not by collider contacts. Fixed steps add
 * up a timer, and when it reaches the interval a scan asks the map for the enemies around the
 * hero, adds the valid ones and drops those that have moved too far away. The ball's radius is
 * kept up separately in Update; the scan reads the attack distance afresh and doesn't depend on
 * the ball. The hero comes from the map and is looked up again while the reference is empty, and
 * without a hero no scan runs.
 */
#include "game/Script/Game/Unit/Behaviour/PlayerBattleTrigger.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/Rigidbody.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration PlayerBattleTrigger::reflection_ =
    Host::RegisterType<PlayerBattleTrigger>("PlayerBattleTrigger")
        .Base<Host::Behaviour>()
        .Field("detectionInterval", &PlayerBattleTrigger::detectionInterval)
        .Field("enemyLayerMask", &PlayerBattleTrigger::enemyLayerMask, Host::Visibility::Private);

void PlayerBattleTrigger::TakeHero() {
    if (MapManager* map = MapManager::I()) player = map->player.Get();
}

void PlayerBattleTrigger::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBattleTrigger_Awake);
    TakeHero();
    Host::SphereCollider* ball = GetComponent<Host::SphereCollider>();
    // A sphere already on the object is reused, and one is added just when there is none.
    if (!ball) ball = gameObject()->AddComponent<Host::SphereCollider>();
    ball->SetIsTrigger(true);
    sphereCollider = ball;
    if (Host::Rigidbody* body = GetComponent<Host::Rigidbody>()) gameObject()->world().DestroyImmediate(body);
    // Without a hero here, _lastAttackDistance keeps its initial -1. The first Update that finds
    // one then sees a change, for example from -1 to 5, and sets the radius.
    if (PlayerBehaviour* hero = player.Get()) {
        SetRadius(hero->AttackDistance());
        _lastAttackDistance = hero->AttackDistance();
    }
}

void PlayerBattleTrigger::Update() {
    if (!player.Get()) TakeHero();
    PlayerBehaviour* hero = player.Get();
    if (!hero) return;
    const float d = hero->AttackDistance();
    // The tolerance grows with the distance: at 5 a change must exceed 0.000005 to count, so
    // rounding noise doesn't reset the collider each frame.
    if (std::fabs(d - _lastAttackDistance) > 1e-6f * std::max(std::fabs(d), std::fabs(_lastAttackDistance))) {
        SetRadius(d);
        _lastAttackDistance = d;
    }
}

void PlayerBattleTrigger::FixedUpdate() {
    if (!player.Get()) return;
    _detectionTimer += Host::Time::FixedDeltaTime();
    if (_detectionTimer < detectionInterval) return;
    // The overshoot is dropped, not carried over. With steps of 0.03 and an interval of 0.1 a scan
    // comes on every fourth step, 0.12 seconds apart.
    _detectionTimer = 0;
    PerformEnemyDetection();
}

void PlayerBattleTrigger::SetRadius(float radius) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBattleTrigger_SetRadius, radius);
    if (Host::SphereCollider* ball = sphereCollider.Get()) ball->SetRadius(radius);
}

void PlayerBattleTrigger::SetDetectionInterval(float seconds) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBattleTrigger_SetDetectionInterval, seconds);
    detectionInterval = std::max(seconds, 0.01f);
}

void PlayerBattleTrigger::PerformEnemyDetection() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBattleTrigger_PerformEnemyDetection);
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = player.Get();
    if (!map || !hero) return;
    const float r = hero->AttackDistance();
    const Host::Vector3 at = hero->transform()->position();
    map->GetGlobalEnemiesInRange(at, r, true, _foundInRange);
    for (EnemyBehaviour* enemy : _foundInRange)
        if (IsEnemyValid(enemy)) OnEnemyInRange(enemy);
    MapManager::EnemyList& listed = map->EnemyInRangeList();
    if (listed.empty()) return;
    _listedWalk.assign(listed.begin(), listed.end());
    for (const Host::Ref<EnemyBehaviour>& ref : _listedWalk) {
        EnemyBehaviour* enemy = ref.Get();
        // An enemy at exactly r stays listed, and entries whose reference is empty are passed
        // over.
        if (enemy && Host::Vector3::Distance(enemy->transform()->position(), at) > r) OnEnemyOutRange(enemy);
    }
}

bool PlayerBattleTrigger::IsEnemyValid(EnemyBehaviour* enemy) const {
    BRASK_PATCH_HOOK(PatchNo::PlayerBattleTrigger_IsEnemyValid, bool);
    // This test must come first, as the lines below dereference the enemy.
    if (!Host::IsAlive(enemy) || !enemy->gameObject()->activeInHierarchy()) return false;
    const Unit* unit = enemy->Unit();
    const Attribute* a = unit ? unit->attribute.Get() : nullptr;
    return a && a->Health() > 0 && !enemy->IsDie() && enemy->IsActive();
}

void PlayerBattleTrigger::OnEnemyInRange(EnemyBehaviour* enemy) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBattleTrigger_OnEnemyInRange);
    MapManager* map = MapManager::I();
    if (!enemy || !map) return;
    MapManager::EnemyList& listed = map->EnemyInRangeList();
    // Each scan reports enemies that are already listed again, so this check keeps one entry for
    // each and limits the log line to the moment of entry.
    for (const Host::Ref<EnemyBehaviour>& ref : listed)
        if (ref.Get() == enemy) return;
    listed.emplace_back(enemy);
    Qor::D::Log("[PlayerBattleTrigger] 敌人进入攻击范围: {0}", enemy->gameObject()->name());
}

void PlayerBattleTrigger::OnEnemyOutRange(EnemyBehaviour* enemy) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBattleTrigger_OnEnemyOutRange);
    MapManager* map = MapManager::I();
    if (!enemy || !map) return;
    MapManager::EnemyList& listed = map->EnemyInRangeList();
    // Removing the first match is enough, because OnEnemyInRange refuses duplicates.
    const auto it = std::find_if(listed.begin(), listed.end(), [&](const auto& ref) { return ref.Get() == enemy; });
    if (it == listed.end()) return;
    listed.erase(it);
    Qor::D::Log("[PlayerBattleTrigger] 敌人离开攻击范围: {0}", enemy->gameObject()->name());
}
