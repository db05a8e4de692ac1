#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/LensrigCameraController.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/EnemyLockedHintComponent.h"
#include "game/Script/Game/Unit/Behaviour/GiantSmashCollider.h"
#include "game/Script/Game/Unit/Behaviour/HateSystem.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/Script/Game/Weapon/Bullet/Bullet.h"
#include "host/effects/ParticleSystem.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/nav/NavMesh.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/CapsuleCollider.h"
#include "host/scene/Instantiate.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
const Host::EnumRegistration kEnemyType = Host::RegisterEnum<EnemyType>("EnemyType");

using SoundConfig = EnemyBehaviour::EnemySoundConfig;
const Host::TypeRegistration kEnemySoundConfig =
    Host::RegisterType<SoundConfig>("EnemyBehaviour.EnemySoundConfig")
        .Field("spawnVoiceClips", &SoundConfig::spawnVoiceClips)
        .Field("spawnVoicePlayProbability", &SoundConfig::spawnVoicePlayProbability)
        .Field("attackSwingSounds", &SoundConfig::attackSwingSounds)
        .Field("castingSounds", &SoundConfig::castingSounds)
        .Field("smashStartSound", &SoundConfig::smashStartSound)
        .Field("hitSoundClips", &SoundConfig::hitSoundClips)
        .Field("deathVocalClips", &SoundConfig::deathVocalClips)
        .Field("footstepSounds", &SoundConfig::footstepSounds);

constexpr const char* kGettingUp = "Getting Up";
constexpr const char* kAttackTag = "Attack";

bool DeathNamed(const Host::AnimatorStateInfo& info) {
    for (const char* name : {"Die", "Death", "Dead", "Dying", "Die_01", "Death_01"})
        if (info.IsName(name)) return true;
    return false;
}

Host::Vector3 Flat(Host::Vector3 v) {
    v.y = 0;
    return v;
}
}  // namespace

const Host::TypeRegistration EnemyBehaviour::reflection_ =
    Host::RegisterType<EnemyBehaviour>("EnemyBehaviour")
        .Base<Behaviour>()
        .Field("enemyType", &EnemyBehaviour::enemyType, Host::Visibility::Private)
        .Field("warningDistance", &EnemyBehaviour::warningDistance, Host::Visibility::Private)
        .Field("attackDistance", &EnemyBehaviour::attackDistance, Host::Visibility::Private)
        .Field("attackRange", &EnemyBehaviour::attackRange, Host::Visibility::Private)
        .Field("skipSpawnAnimation", &EnemyBehaviour::skipSpawnAnimation, Host::Visibility::Private)
        .Field("attackInterval", &EnemyBehaviour::attackInterval)
        .Field("lockedHintComponent", &EnemyBehaviour::lockedHintComponent)
        .Field("bornEffectScale", &EnemyBehaviour::bornEffectScale)
        .Field("bornEffectDuration", &EnemyBehaviour::bornEffectDuration)
        .Field("bornEffectSoundName", &EnemyBehaviour::bornEffectSoundName)
        .Field("attackDamageEffectYOffset", &EnemyBehaviour::attackDamageEffectYOffset)
        .Field("attackDamageEffectDuration", &EnemyBehaviour::attackDamageEffectDuration)
        .Field("hitFeedbackCooldown", &EnemyBehaviour::hitFeedbackCooldown)
        .Field("swordsmanSoundConfig", &EnemyBehaviour::swordsmanSoundConfig)
        .Field("mageSoundConfig", &EnemyBehaviour::mageSoundConfig)
        .Field("archerSoundConfig", &EnemyBehaviour::archerSoundConfig)
        .Field("giantSoundConfig", &EnemyBehaviour::giantSoundConfig)
        .Field("kingSoundConfig", &EnemyBehaviour::kingSoundConfig)
        .Field("giantSmashColliderObject", &EnemyBehaviour::giantSmashColliderObject)
        .Field("projectilePrefab", &EnemyBehaviour::projectilePrefab)
        .Field("castPoint", &EnemyBehaviour::castPoint)
        // The clips' events call these by name.
        .Method("OnAttackSwing", &EnemyBehaviour::OnAttackSwing)
        .Method("OnFootstep", &EnemyBehaviour::OnFootstep)
        .Method("OnAttackDamage", &EnemyBehaviour::OnAttackDamage)
        .Method("OnSmashRotationLock", &EnemyBehaviour::OnSmashRotationLock)
        .Method("OnSmashDamage", &EnemyBehaviour::OnSmashDamage)
        .Method("OnSmashRotationUnlock", &EnemyBehaviour::OnSmashRotationUnlock)
        .Method("OnCastStart", &EnemyBehaviour::OnCastStart);

// --- Set-up and stats -----------------------------------------------------------------------------

void EnemyBehaviour::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_Init);
    capsuleCollider = GetComponent<Host::CapsuleCollider>();
    SetIsActive(false);
    SetSkipSpawnAnimation(skipSpawnAnimation);
    ::Unit* unit = Unit();
    if (unit) SetMonsterBaseAttributes(unit->ID());
    if (MapManager* map = MapManager::I()) map->AddEnemyToGlobalList(this);
    RaiseEnemyEvent("OnEnemySpawn");
    if (!capsuleCollider)
        Qor::D::Warning("[" + gameObject()->name() + "] Init() - 未找到CapsuleCollider组件！");
    else
        SetColliderEnabled(skipSpawnAnimation);
    const Attribute* stats = unit ? unit->attribute.Get() : nullptr;
    navMeshAgent = unit ? unit->agent.Get() : nullptr;
    if (Host::NavMeshAgent* agent = navMeshAgent.Get()) {
        if (stats) SetMovementSpeed(stats->MoveSpeed());
        agent->SetStoppingDistance(enemyType == EnemyType::Mage ? preferredDistance - 0.5f : attackDistance);
        agent->SetObstacleAvoidanceType(Host::ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    }
    baseWarningDistance = warningDistance;
    if (Behaviour* target = CurrentTarget()) Face(target->transform()->position());
    if (EnemyLockedHintComponent* hint = lockedHintComponent.Get()) hint->Init();
    hitFeedback = gameObject()->AddComponent<HitFeedback>();
    if (stats) originMoveSpeed = stats->MoveSpeed();
    if (enemyType != EnemyType::Giant) return;
    isPerformingSmash = smashRotationLocked = smashCompleted = false;
    lastSmashTime = -999;
    if (Host::GameObject* holder = giantSmashColliderObject.Get()) {
        GiantSmashCollider* volume = holder->GetOrAddComponent<GiantSmashCollider>();
        volume->Initialize(this);
        giantSmashCollider = volume;
    } else {
        Qor::D::Warning("[" + gameObject()->name() + "] 巨人铁球碰撞器对象未配置，将使用原有范围检测");
    }
}

void EnemyBehaviour::SetSkipSpawnAnimation(bool skip) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_SetSkipSpawnAnimation, skip);
    skipSpawnAnimation = skip;
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr) animator->SetBool("SkipBorn", skip);
    if (skip && CurrentState() == UnitState::None) OnGetUp();
}

void EnemyBehaviour::SetMonsterBaseAttributes(int enemyId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_SetMonsterBaseAttributes, enemyId);
    ::Unit* unit = Unit();
    Attribute* stats = unit ? unit->attribute.Get() : nullptr;
    const Brask::GameData* data = Brask::GameData::I();
    const EnemyExcelData* table = data ? data->EnemyExcelData().get() : nullptr;
    if (!stats || !table) return;
    stats->SetHealth(static_cast<float>(table->GetEnemy_HP(enemyId)));
    stats->SetHealthMax(static_cast<float>(table->GetEnemy_HP(enemyId)));
    stats->SetAttack(static_cast<float>(table->GetEnemy_Attrack(enemyId)));
    stats->SetMoveSpeed(table->GetWalk_Speed(enemyId));
}

void EnemyBehaviour::SetMonsterProperties(float warning, float attack, std::optional<float> range) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_SetMonsterProperties, warning, attack);
    warningDistance = warning;
    baseWarningDistance = warning;
    attackDistance = attack;
    attackRange = range.value_or(attack);
}

void EnemyBehaviour::SetMonsterCompleteAttributes(int enemyId, float warning, float attack,
                                                  std::optional<float> range) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_SetMonsterCompleteAttributes, enemyId, warning, attack);
    SetMonsterBaseAttributes(enemyId);
    SetMonsterProperties(warning, attack, range);
}

void EnemyBehaviour::SetWarningDistance(float v) {
    warningDistance = v;
    baseWarningDistance = v;
}

// --- Movement -------------------------------------------------------------------------------------

bool EnemyBehaviour::MoveToTarget(Host::Vector3 position, float stoppingDistance, std::optional<float> speed) {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_MoveToTarget, bool, stoppingDistance);
    Host::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || !agent->enabled() || !agent->isOnNavMesh()) return false;
    agent->SetDestination(position);
    if (stoppingDistance >= 0) agent->SetStoppingDistance(stoppingDistance);
    if (speed) SetMovementSpeed(*speed);
    agent->SetIsStopped(false);
    ChangeBaseState(UnitState::Run);
    return true;
}

void EnemyBehaviour::StopMovement(bool resetDestination) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_StopMovement, resetDestination);
    Host::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || !agent->enabled()) return;
    agent->SetIsStopped(true);
    if (resetDestination) agent->SetDestination(transform()->position());
    agent->SetVelocity({});
    ChangeBaseState(UnitState::Idle);
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr) animator->SetFloat("MoveSpeed", 0);
}

void EnemyBehaviour::SetMovementSpeed(float speed) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_SetMovementSpeed, speed);
    if (Host::NavMeshAgent* agent = navMeshAgent.Get(); agent && agent->enabled()) agent->SetSpeed(speed);
    ::Unit* unit = Unit();
    if (Attribute* stats = unit ? unit->attribute.Get() : nullptr) stats->SetMoveSpeed(speed);
}

bool EnemyBehaviour::CanMove() {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_CanMove, bool);
    const Host::NavMeshAgent* agent = navMeshAgent.Get();
    return agent && agent->enabled() && agent->isOnNavMesh() && !isAttacking && CurrentState() != UnitState::Dead &&
           IsActive();
}

float EnemyBehaviour::GetCurrentMovementSpeed() {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_GetCurrentMovementSpeed, float);
    const Host::NavMeshAgent* agent = navMeshAgent.Get();
    return agent && agent->enabled() ? agent->velocity().Magnitude() : 0.0f;
}

void EnemyBehaviour::UpdateAnimationMoveSpeed() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_UpdateAnimationMoveSpeed);
    ::Unit* unit = Unit();
    Host::Animator* animator = unit ? unit->animator.Get() : nullptr;
    const Host::NavMeshAgent* agent = navMeshAgent.Get();
    if (!animator || !agent) return;
    animator->SetFloat("MoveSpeed", agent->isStopped() ? 0.0f : agent->velocity().Magnitude());
}

void EnemyBehaviour::RotateTowardsTarget() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_RotateTowardsTarget);
    Behaviour* target = GetValidCurrentTarget();
    if (!target || smashRotationLocked) return;
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr)
        if (animator->GetCurrentAnimatorStateInfo(0).IsName(kGettingUp)) return;
    const Host::Vector3 along = Flat(target->transform()->position() - transform()->position());
    if (along.SqrMagnitude() <= 0.01f) return;
    Host::Transform* t = transform();
    t->SetRotation(Host::Quaternion::Slerp(t->rotation(), Host::Quaternion::LookRotation(along),
                                           Host::Time::FixedDeltaTime() * 5));
}

void EnemyBehaviour::Face(Host::Vector3 at) {
    const Host::Vector3 along = Flat(at - transform()->position());
    if (along.SqrMagnitude() > 0.01f) transform()->SetRotation(Host::Quaternion::LookRotation(along));
}

// --- Targets --------------------------------------------------------------------------------------

bool EnemyBehaviour::SetCurrentTarget(Behaviour* target, bool forceSet) {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_SetCurrentTarget, bool, forceSet);
    if (!forceSet && !IsValidTarget(target)) return false;
    const Brask::GameData* data = Brask::GameData::I();
    if (const EnemyExcelData* table = data ? data->EnemyExcelData().get() : nullptr) {
        ::Unit* unit = Unit();
        const int id = unit ? unit->ID() : 0;
        if (dynamic_cast<AthenaBehaviour*>(target))
            SetMonsterProperties(static_cast<float>(table->GetAlert_Dis_ATH(id)), table->GetAttack_Dis_ATH(id));
        else
            SetMonsterProperties(static_cast<float>(table->GetAlert_Dis_MC(id)), table->GetAttack_Dis_MC(id));
    }
    Behaviour* old = CurrentTarget();
    // A target destroyed since it was set reads as none, yet the enemy was still following it.
    const bool lostDestroyed = holdsTarget && !old;
    if (target == old && !lostDestroyed) return true;
    Behaviour::SetCurrentTarget(target);
    holdsTarget = target != nullptr;
    OnTargetChanged(old, target);
    if (lostDestroyed && !target) ChangeBaseState(UnitState::Idle);
    return true;
}

bool EnemyBehaviour::IsValidTarget(Behaviour* target) {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_IsValidTarget, bool);
    return Host::IsAlive(target) && !target->IsDie() && target->CurrentState() != UnitState::Dead;
}

void EnemyBehaviour::OnTargetChanged(Behaviour* oldTarget, Behaviour* newTarget) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnTargetChanged);
    if (!newTarget) StopMovement(true);
    if (oldTarget && !newTarget) ChangeBaseState(UnitState::Idle);
    if (!oldTarget && newTarget) ChangeBaseState(UnitState::Run);
}

void EnemyBehaviour::ClearCurrentTarget() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ClearCurrentTarget);
    SetCurrentTarget(nullptr, true);
}

Behaviour* EnemyBehaviour::GetValidCurrentTarget() {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_GetValidCurrentTarget, Behaviour*);
    if (!IsValidTarget(CurrentTarget())) {
        MapManager* map = MapManager::I();
        PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
        if (hero && IsValidTarget(hero))
            SetCurrentTarget(hero, false);
        else
            ClearCurrentTarget();
    }
    return CurrentTarget();
}

// --- States and hits ------------------------------------------------------------------------------

void EnemyBehaviour::ChangeState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ChangeState, state);
    if (enemyType == EnemyType::Giant && isPerformingSmash && state != UnitState::Attack) {
        isPerformingSmash = false;
        smashRotationLocked = false;
        smashCompleted = false;
    }
    Behaviour::ChangeState(state);
}

void EnemyBehaviour::ChangeBaseState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ChangeBaseState, state);
    Behaviour::ChangeBaseState(state);
}

bool EnemyBehaviour::IsHittable(::Unit* /*caster*/) {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_IsHittable, bool);
    return IsLife() && CurrentState() != UnitState::Dead && !IsDie();
}

void EnemyBehaviour::SetColliderEnabled(bool enabled) {
    if (Host::CapsuleCollider* body = capsuleCollider.Get()) {
        body->SetEnabled(enabled);
        lastColliderState = enabled;
    }
}

void EnemyBehaviour::OnGetUp() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnGetUp);
    ::Unit* unit = Unit();
    if (CurrentState() != UnitState::None || !unit || !unit->animator.Get()) return;
    SetIsActive(true);
    if (capsuleCollider)
        SetColliderEnabled(true);
    else
        Qor::D::Warning("[" + gameObject()->name() + "] OnGetUp() - 未找到CapsuleCollider组件！");
}

void EnemyBehaviour::OnHitFeedback() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnHitFeedback);
    if (IsDie() || (enemyType == EnemyType::Giant && isPerformingSmash)) return;
    const float now = Host::Time::time();
    if (now - lastHitFeedbackTime < hitFeedbackCooldown) return;
    lastHitFeedbackTime = now;
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr) {
        const StateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (!(info.IsTag(kAttackTag) && info.normalizedTime < 0.95f)) {
            animator->SetInteger("HitIndex", Host::Random::Range(1, 3));
            if (resetHitIndexCoroutine) StopCoroutine(resetHitIndexCoroutine);
            resetHitIndexCoroutine = StartCoroutine(ResetHitIndexAfterAnimation());
        }
    }
    if (HitFeedback* flash = hitFeedback.Get()) flash->Play();
    if (CurrentState() != UnitState::Attack) ChangeState(UnitState::Hit);
}

Host::Routine EnemyBehaviour::ResetHitIndexAfterAnimation() {
    co_yield Host::WaitForSeconds(0.3f);
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr; animator && !IsDie())
        animator->SetInteger("HitIndex", 0);
}

void EnemyBehaviour::RestoreWalkingSpeed() {
    if (originMoveSpeed >= 0) SetMovementSpeed(originMoveSpeed);
}

void EnemyBehaviour::ForceResetAttackState() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ForceResetAttackState);
    Qor::D::Log("[Enemy] Force resetting attack state - was AttackIndex={0}, isAttacking={1}", currentAttackIndex,
                isAttacking);
    isAttacking = false;
    hasAttackedThisCycle = false;
    currentAttackIndex = 0;
    lastAttackTime = Host::Time::time();
    normalAttackStartTime = 0;
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr) {
        animator->SetInteger("AttackIndex", 0);
        animator->SetInteger("HitIndex", 0);
    }
    // The agent gets its walking speed back with the stats: an enemy whose attack clip never
    // started would otherwise chase at speed 0.
    RestoreWalkingSpeed();
    ChangeState(UnitState::Idle);
}

void EnemyBehaviour::ValidateAttackState() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ValidateAttackState);
    ::Unit* unit = Unit();
    Host::Animator* animator = unit ? unit->animator.Get() : nullptr;
    if (!isAttacking || !animator || isPerformingSmash || !hasAttackedThisCycle) return;
    if (animator->GetCurrentAnimatorStateInfo(0).IsTag(kAttackTag)) return;
    const float duration = Host::Time::time() - normalAttackStartTime;
    if (duration <= 0.5f) return;
    Qor::D::Warning("[Enemy] Attack state inconsistency detected - resetting (duration={0:F2}s)", duration);
    ForceResetAttackState();
}

void EnemyBehaviour::ShowLockedHint(bool show) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ShowLockedHint, show);
    lockedHintActive = show;
    if (EnemyLockedHintComponent* hint = lockedHintComponent.Get()) hint->ShowLockedHint(show);
}

// --- The frame's step -----------------------------------------------------------------------------

void EnemyBehaviour::OnEnable() {
    if (MapManager* map = MapManager::I()) map->AddEnemyToGlobalList(this);
}

void EnemyBehaviour::Start() {
    if (IsDie()) {
        gameObject()->SetActive(false);
        return;
    }
    InitializeHateSystem();
}

void EnemyBehaviour::LateUpdate() {
    if (EnemyLockedHintComponent* hint = lockedHintComponent.Get()) hint->UpdateRotation();
}

void EnemyBehaviour::OnDestroy() {
    CleanupAttackDamageEffects();
}

void EnemyBehaviour::Update() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_Update);
    if (Host::CapsuleCollider* body = capsuleCollider.Get(); body && body->enabled() != lastColliderState)
        lastColliderState = body->enabled();
    if (CurrentState() == UnitState::Dead) return;
    Step();
}

void EnemyBehaviour::Step() {
    ::Unit* unit = Unit();
    Host::Animator* animator = unit ? unit->animator.Get() : nullptr;
    // The animator's state is read once: nothing below advances it within the frame.
    const StateInfo info = animator ? animator->GetCurrentAnimatorStateInfo(0) : StateInfo{};
    const bool inAttack = animator && info.IsTag(kAttackTag);
    const bool mageRetreating = enemyType == EnemyType::Mage && IsRetreating();

    // The attack pose holds the enemy where it stands.
    if (inAttack) {
        if (mageRetreating) {
            if (navMeshAgent) SetMovementSpeed(retreatSpeed);
        } else {
            SetMovementSpeed(0);
        }
        wasInAttackAnim = true;
    } else if (wasInAttackAnim) {
        if (mageRetreating)
            SetMovementSpeed(retreatSpeed);
        else
            RestoreWalkingSpeed();
        wasInAttackAnim = false;
    }
    if (CurrentState() == UnitState::Dead) return;
    if (animator && StepGettingUp(animator, info)) return;

    Behaviour* target = GetValidCurrentTarget();
    if (!navMeshAgent || !target || !IsActive()) return;
    const float distance = Host::Vector3::Distance(transform()->position(), target->transform()->position());

    // Watchdog of a melee attack whose clip never came or whose target got away.
    if (isAttacking && !isPerformingSmash && currentAttackIndex != 0) {
        const float elapsed = Host::Time::time() - normalAttackStartTime;
        if (elapsed > 2) {
            Qor::D::Log("[Enemy] Normal attack timeout after {0:F2}s, forcing reset (AttackIndex={1})", elapsed,
                        currentAttackIndex);
            ForceResetAttackState();
        } else if (distance > attackRange + 1) {
            Qor::D::Log("[Enemy] Player left attack range (distance={0:F2}), cancelling attack", distance);
            ForceResetAttackState();
        }
    }
    // A smash whose clip never ends the attack is cleared after 2.5 s.
    if (enemyType == EnemyType::Giant && isPerformingSmash && Host::Time::time() - smashStartTime > 2.5f) {
        isPerformingSmash = smashCompleted = false;
        isAttacking = hasAttackedThisCycle = false;
        currentAttackIndex = 0;
        lastAttackTime = Host::Time::time();
        if (animator) animator->SetInteger("AttackIndex", 0);
        if (Attribute* stats = unit ? unit->attribute.Get() : nullptr; stats && originMoveSpeed >= 0)
            stats->SetMoveSpeed(originMoveSpeed);
        ChangeState(UnitState::Idle);
    }
    // The Mage keeps its distance and casts instead of the melee cycle.
    if (enemyType == EnemyType::Mage) {
        HandleMageBehavior(target, distance);
        return;
    }

    StepMelee(animator, info, distance);
    ValidateAttackState();
    if (animator) animator->SetApplyRootMotion(false);
    Chase(target, distance);
    RotateTowardsTarget();
    UpdateAnimationMoveSpeed();
}

bool EnemyBehaviour::StepGettingUp(Host::Animator* animator, const StateInfo& info) {
    if (!info.IsName(kGettingUp)) {
        hasSetGettingUpDirection = false;
        hasPlayedSpawnVoice = false;
        if (!IsActive() && CurrentState() == UnitState::None) OnGetUp();
        return false;
    }
    if (!hasSetGettingUpDirection) {
        Behaviour* toward = GetValidCurrentTarget();
        if (!toward)
            if (MapManager* map = MapManager::I()) toward = map->player.Get();
        if (toward) Face(toward->transform()->position());
        hasSetGettingUpDirection = true;
        if (bornEffectPrefab && ObjectPoolManager::I()) {
            PlayEffect(bornEffectPrefab, transform()->position(), Host::Quaternion::identity(), bornEffectScale,
                       bornEffectDuration);
            PlaySoundEffectWithDistance(bornEffectSoundName);
        }
    }
    if (!hasPlayedSpawnVoice) {
        const EnemySoundConfig& sounds = GetCurrentSoundConfig();
        if (!sounds.spawnVoiceClips.empty() && GetSoundVolumeByDistance() >= 0 &&
            Host::Random::value() <= sounds.spawnVoicePlayProbability) {
            const int i = PickAvoiding(static_cast<int>(sounds.spawnVoiceClips.size()), lastSpawnVoiceIndex);
            PlaySoundEffectWithDistance(sounds.spawnVoiceClips[i]);
        }
        hasPlayedSpawnVoice = true;
    }
    StopMovement(true);
    animator->SetFloat("MoveSpeed", 0);
    return true;
}

void EnemyBehaviour::StepMelee(Host::Animator* animator, const StateInfo& info, float distance) {
    const float now = Host::Time::time();
    if (distance > attackDistance) {
        if (isAttacking && !isPerformingSmash && distance > attackRange + 1) {
            Qor::D::Log("[Enemy] Player out of range during attack (distance={0:F2}), cancelling", distance);
            ForceResetAttackState();
        }
        return;
    }
    // A Giant chooses between its smash and a normal strike, except right after an attack ended.
    if (!isAttacking && enemyType == EnemyType::Giant && now - lastAttackTime >= 0.3f) {
        StartGiantAttack(animator, distance);
    } else if (!isAttacking && now - lastAttackTime >= attackInterval) {
        isAttacking = true;
        hasAttackedThisCycle = false;
        currentAttackIndex = Host::Random::Range(1, 3);
        normalAttackStartTime = now;
        Qor::D::Log("[Enemy] Starting attack - distance={0:F2}, AttackIndex={1}", distance, currentAttackIndex);
        if (animator) animator->SetInteger("AttackIndex", currentAttackIndex);
        SetMovementSpeed(0);
        StopMovement(false);
    }
    if (!animator) return;
    const bool inAttack = info.IsTag(kAttackTag);
    if (inAttack && !hasAttackedThisCycle) {
        hasAttackedThisCycle = true;
        Qor::D::Log("[Enemy] Attack animation started, AttackIndex={0}", currentAttackIndex);
    }
    if (isAttacking && hasAttackedThisCycle && !inAttack) {
        if (!isPerformingSmash) {
            isAttacking = false;
            hasAttackedThisCycle = false;
            currentAttackIndex = 0;
            lastAttackTime = now;
            normalAttackStartTime = 0;
            animator->SetInteger("AttackIndex", 0);
        }
        RestoreWalkingSpeed();
        ChangeState(UnitState::Idle);
    }
}

void EnemyBehaviour::Chase(Behaviour* target, float distance) {
    if (isAttacking || !CanMove()) return;
    if (distance > warningDistance) {
        StopMovement(true);
        if (warningExpanded && baseWarningDistance > 0) {
            warningDistance = baseWarningDistance;
            warningExpanded = false;
        }
        return;
    }
    MoveToTarget(target->transform()->position(), attackDistance);
    // Once it has noticed its target, the enemy follows it to twice its alert radius.
    if (!warningExpanded && baseWarningDistance > 0) {
        warningDistance = 2 * baseWarningDistance;
        warningExpanded = true;
    }
}

// --- Strikes and sounds ---------------------------------------------------------------------------

void EnemyBehaviour::OnAttackDamage() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnAttackDamage);
    if (IsDie() || !IsActive() || (enemyType == EnemyType::Giant && isPerformingSmash)) return;
    Behaviour* target = GetValidCurrentTarget();
    if (!target || enemyType == EnemyType::Mage) return;
    const Host::Vector3 at = target->transform()->position();
    if (Host::Vector3::Distance(transform()->position(), at) > attackRange) return;
    if (SoundManager::I()) PlayRandom(GetCurrentSoundConfig().hitSoundClips);
    SpawnAttackDamageEffect(at, std::nullopt);
    ::Unit* self = Unit();
    ::Unit* victim = target->Unit();
    if (Attribute* stats = victim ? victim->attribute.Get() : nullptr)
        stats->TakeDamage(self && self->attribute ? self->attribute->Attack() : 0.0f, nullptr);
    if (enemyType == EnemyType::Giant)
        if (auto* hero = dynamic_cast<PlayerBehaviour*>(target); Host::IsAlive(hero))
            hero->ApplyKnockback(
                GiantSmashCollider::KnockbackDirection(transform()->position(), hero->transform()->position()),
                giantKnockbackForce, giantKnockbackDuration);
}

void EnemyBehaviour::SpawnAttackDamageEffect(Host::Vector3 at, std::optional<float> scale) {
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (!attackDamageEffectPrefab || !pool) return;
    const Host::Quaternion turn = Host::Quaternion::Euler(
        Host::Random::Range(attackDamageEffectXRotRange.first, attackDamageEffectXRotRange.second),
        Host::Random::Range(attackDamageEffectYRotRange.first, attackDamageEffectYRotRange.second), 0);
    Host::GameObject* effect =
        pool->SpawnObject(attackDamageEffectPrefab.get(), at + Host::Vector3::up() * attackDamageEffectYOffset, turn);
    if (!effect) return;
    if (scale) effect->transform()->SetLocalScale(Host::Vector3::one() * *scale);
    activeAttackEffects.emplace_back(effect);
    if (auto* ps = effect->GetComponent<Host::ParticleSystem>()) ps->Play();
    StartCoroutine(ReleaseAttackDamageEffect(effect, attackDamageEffectDuration));
}

void EnemyBehaviour::OnAttackSwing() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnAttackSwing);
    if (IsDie() || !IsActive() || !SoundManager::I()) return;
    const EnemySoundConfig& sounds = GetCurrentSoundConfig();
    if (enemyType == EnemyType::Mage && !sounds.castingSounds.empty()) {
        PlayRandom(sounds.castingSounds);
        return;
    }
    if (sounds.attackSwingSounds.empty()) return;
    const int n = static_cast<int>(sounds.attackSwingSounds.size());
    PlaySoundEffectWithDistance(sounds.attackSwingSounds[std::clamp(currentAttackIndex - 1, 0, n - 1)]);
}

void EnemyBehaviour::OnFootstep() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnFootstep);
    if (IsDie() || !IsActive()) return;
    const EnemySoundConfig& sounds = GetCurrentSoundConfig();
    if (sounds.footstepSounds.empty() || GetSoundVolumeByDistance() < 0) return;
    const int i = PickAvoiding(static_cast<int>(sounds.footstepSounds.size()), lastFootstepIndex);
    PlaySoundEffectWithDistance(sounds.footstepSounds[i]);
}

int EnemyBehaviour::PickAvoiding(int n, int& last) {
    int i = Host::Random::Range(0, n);
    if (n > 1 && i == last) i = (i + 1) % n;
    last = i;
    return i;
}

void EnemyBehaviour::PlayRandom(const std::vector<std::string>& names) {
    if (names.empty()) return;
    PlaySoundEffectWithDistance(names[Host::Random::Range(0, static_cast<int>(names.size()))]);
}

const EnemyBehaviour::EnemySoundConfig& EnemyBehaviour::GetCurrentSoundConfig() const {
    switch (enemyType) {
        case EnemyType::Mage: return mageSoundConfig;
        case EnemyType::Archer: return archerSoundConfig;
        case EnemyType::Giant: return giantSoundConfig;
        case EnemyType::King: return kingSoundConfig;
        default: return swordsmanSoundConfig;
    }
}

float EnemyBehaviour::GetSoundVolumeByDistance() const {
    BRASK_PATCH_HOOK(PatchNo::EnemyBehaviour_GetSoundVolumeByDistance, float);
    MapManager* map = MapManager::I();
    const PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    if (!hero) return 1;
    const float d = Host::Vector3::Distance(transform()->position(), hero->transform()->position());
    if (d > soundMaxDistance) return -1;
    return std::clamp(1 - 0.7f * d / soundMaxDistance, 0.0f, 1.0f);
}

// --- Effects --------------------------------------------------------------------------------------

void EnemyBehaviour::PlayEffect(const std::shared_ptr<Host::Template>& prefab, Host::Vector3 at,
                                Host::Quaternion rotation, float scale, float fallbackDuration) {
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (!prefab || !pool) return;
    Host::GameObject* effect = pool->SpawnObject(prefab.get(), at, rotation);
    if (!effect) return;
    effect->transform()->SetLocalScale(Host::Vector3::one() * scale);
    float duration = fallbackDuration;
    if (auto* ps = effect->GetComponent<Host::ParticleSystem>()) {
        ps->Play();
        duration = ps->duration();
    }
    // The pool's manager gives it back: the enemy's clean-up at death stops the enemy's own
    // routines, and a born effect still playing then would never go back to its pool.
    pool->ReleaseObjectAfter(effect, duration);
}

Host::Routine EnemyBehaviour::ReleaseAttackDamageEffect(Host::Ref<Host::GameObject> effect, float duration) {
    co_yield Host::WaitForSeconds(duration);
    Host::GameObject* e = effect.Get();
    std::erase_if(activeAttackEffects, [e](const Host::Ref<Host::GameObject>& r) { return !r.Get() || r.Get() == e; });
    if (e)
        if (ObjectPoolManager* pool = ObjectPoolManager::I()) pool->ReleaseObject(e);
}

void EnemyBehaviour::CleanupAttackDamageEffects() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_CleanupAttackDamageEffects);
    ObjectPoolManager* pool = ObjectPoolManager::I();
    for (const Host::Ref<Host::GameObject>& ref : activeAttackEffects) {
        Host::GameObject* e = ref.Get();
        if (!e) continue;
        if (pool)
            pool->ReleaseObject(e);
        else
            e->world().DestroyImmediate(e);
    }
    activeAttackEffects.clear();
    StopAllCoroutines();
    resetHitIndexCoroutine = {};
}

// --- Death ----------------------------------------------------------------------------------------

void EnemyBehaviour::RaiseEnemyEvent(const char* name) {
    EventManager* events = EventManager::I();
    if (!events) return;
    EventData data;
    data.AddParameter("enemy", this);
    data.AddParameter("position", transform()->position());
    data.AddParameter("enemyType", enemyType);
    events->TriggerEvent(name, &data);
}

void EnemyBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnDie);
    CleanupAttackDamageEffects();
    if (MapManager* map = MapManager::I()) {
        std::erase_if(map->EnemyInRangeList(), [this](const Host::Ref<EnemyBehaviour>& r) { return r.Get() == this; });
        map->RemoveEnemyFromGlobalList(this);
    }
    RaiseEnemyEvent("OnEnemyDeath");
    ChangeState(UnitState::Dead);
    isPerformingSmash = false;
    smashRotationLocked = false;
    smashCompleted = false;
    ShowLockedHint(false);
    if (Host::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetEnabled(false);
        agent->gameObject()->world().Destroy(agent);
    }
    navMeshAgent = nullptr;
    ::Unit* unit = Unit();
    Host::Animator* animator = unit ? unit->animator.Get() : nullptr;
    if (animator) animator->SetApplyRootMotion(true);
    SetIsDie(true);
    SetColliderEnabled(false);
    if (animator) {
        animator->SetBool("IsDead", true);
        animator->SetTrigger("Die");
    }
    if (SoundManager::I()) PlayRandom(GetCurrentSoundConfig().deathVocalClips);
    PlayEffect(deathEffectPrefab, transform()->position(), Host::Quaternion::identity(), 1, 0.5f);
    StartCoroutine(DieRoutine());
    if (HealthBar* bar = unit ? unit->healthBar.Get() : nullptr) bar->gameObject()->SetActive(false);
}

Host::Routine EnemyBehaviour::DieRoutine() {
    ::Unit* unit = Unit();
    const Host::Ref<Host::Animator> animator = unit ? unit->animator.Get() : nullptr;
    if (animator) {
        co_yield Host::WaitForSeconds(0.1f);
        const Host::Animator* a = animator.Get();
        if (a && DeathNamed(animator->GetCurrentAnimatorStateInfo(0))) {
            float waited = 0;
            while (waited < 3 && animator && DeathNamed(animator->GetCurrentAnimatorStateInfo(0))) {
                co_yield nullptr;
                waited += Host::Time::DeltaTime();
            }
        } else {
            co_yield Host::WaitForSeconds(2);
        }
    } else {
        co_yield Host::WaitForSeconds(2);
    }
    co_yield SinkIntoGround();
    gameObject()->world().Destroy(gameObject());
}

Host::Routine EnemyBehaviour::SinkIntoGround() {
    constexpr float kDuration = 5;
    const Host::Vector3 start = transform()->position();
    const Host::Vector3 end = start - Host::Vector3(0, 1.5f, 0);
    float elapsed = 0;
    for (;;) {
        co_yield nullptr;
        elapsed += Host::Time::DeltaTime();
        if (elapsed >= kDuration) break;
        const float u = 1 - elapsed / kDuration;
        const float t = std::clamp(1 - u * u * u, 0.0f, 1.0f);
        transform()->SetPosition(start + (end - start) * t);
    }
    transform()->SetPosition(end);
}

// --- Hate -----------------------------------------------------------------------------------------

void EnemyBehaviour::InitializeHateSystem() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_InitializeHateSystem);
    HateSystem* hate = gameObject()->GetOrAddComponent<HateSystem>();
    hateSystem = hate;
    hate->OnTargetChanged.RemoveAll(this);
    hate->OnHateValueChanged.RemoveAll(this);
    hate->OnTargetChanged.Add(this, [this](Behaviour* o, Behaviour* n) { OnHateTargetChanged(o, n); });
    hate->OnHateValueChanged.Add(this, [this](int id, float v) { OnHateValueChanged(id, v); });
    Qor::D::Log("[EnemyBehaviour] " + gameObject()->name() + " 仇恨系统初始化完成");
}

void EnemyBehaviour::ProcessHateFromAttack(Behaviour* attacker, float damage) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_ProcessHateFromAttack, damage);
    HateSystem* hate = hateSystem.Get();
    if (!hate || !hate->IsEnabled()) return;
    if (hate->AddHate(attacker, std::max(damage * 0.5f, 1.0f), false)) UpdateTargetFromHateSystem();
}

void EnemyBehaviour::UpdateTargetFromHateSystem() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_UpdateTargetFromHateSystem);
    HateSystem* hate = hateSystem.Get();
    Behaviour* wanted = hate ? hate->CurrentHateTarget() : nullptr;
    if (wanted && wanted != CurrentTarget()) SetCurrentTarget(wanted, false);
}

void EnemyBehaviour::OnHateTargetChanged(Behaviour* oldTarget, Behaviour* newTarget) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnHateTargetChanged);
    if (!Host::IsAlive(newTarget) || newTarget == CurrentTarget()) return;
    SetCurrentTarget(newTarget, false);
    Qor::D::Log("[EnemyBehaviour] " + gameObject()->name() + " 仇恨系统触发目标切换: " +
                (Host::IsAlive(oldTarget) ? oldTarget->gameObject()->name() : std::string("无")) + " -> " +
                newTarget->gameObject()->name());
}

void EnemyBehaviour::OnHateValueChanged(int /*attackerId*/, float /*value*/) {}

void EnemyBehaviour::SetHateSystemConfig(std::shared_ptr<HateSystemConfig> config) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_SetHateSystemConfig);
    if (HateSystem* hate = hateSystem.Get()) hate->SetConfig(std::move(config));
}

void EnemyBehaviour::SetHateSystemEnabled(bool enabled) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_SetHateSystemEnabled, enabled);
    if (HateSystem* hate = hateSystem.Get()) hate->SetEnabled(enabled);
}

// --- The Giant's smash ----------------------------------------------------------------------------

GiantSmashCollider* EnemyBehaviour::SmashVolume() const {
    return giantSmashCollider.Get();
}

bool EnemyBehaviour::StartGiantAttack(Host::Animator* animator, float distance) {
    const float now = Host::Time::time();
    if (distance <= giantSmashTriggerDistance && now - lastSmashTime >= giantSmashCooldown) {
        isPerformingSmash = true;
        smashStartTime = now;
        isAttacking = true;
        hasAttackedThisCycle = false;
        currentAttackIndex = 3;
        if (animator) {
            animator->SetInteger("HitIndex", 0);
            animator->SetInteger("AttackIndex", 3);
        }
        PlaySoundEffectWithDistance(giantSoundConfig.smashStartSound);
    } else if (now - lastAttackTime >= attackInterval) {
        isAttacking = true;
        hasAttackedThisCycle = false;
        currentAttackIndex = Host::Random::Range(1, 3);
        isPerformingSmash = false;
        smashCompleted = false;
        normalAttackStartTime = now;
        if (animator) animator->SetInteger("AttackIndex", currentAttackIndex);
    } else {
        return false;
    }
    SetMovementSpeed(0);
    return true;
}

void EnemyBehaviour::OnSmashRotationLock() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnSmashRotationLock);
    if (enemyType == EnemyType::Giant) smashRotationLocked = true;
}

void EnemyBehaviour::OnSmashRotationUnlock() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnSmashRotationUnlock);
    if (enemyType != EnemyType::Giant) return;
    smashRotationLocked = false;
    if (isPerformingSmash) isPerformingSmash = smashCompleted = false;
}

void EnemyBehaviour::OnSmashDamage() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnSmashDamage);
    if (enemyType != EnemyType::Giant || IsDie() || !IsActive()) return;
    const float now = Host::Time::time();
    if (GiantSmashCollider* volume = giantSmashCollider.Get()) {
        volume->ActivateCollider();
        StartCoroutine(DeactivateSmashColliderAfterDelay(0.2f));
        smashCompleted = true;
        lastSmashTime = now;
    } else {
        // The range fallback: the attack at this moment, around the Giant.
        Behaviour* target = GetValidCurrentTarget();
        if (!target) return;
        const Host::Vector3 at = target->transform()->position();
        if (Host::Vector3::Distance(transform()->position(), at) > giantSmashRange) return;
        if (SoundManager::I()) PlayRandom(giantSoundConfig.hitSoundClips);
        SpawnAttackDamageEffect(at, 1.5f);
        ::Unit* self = Unit();
        ::Unit* victim = target->Unit();
        if (Attribute* stats = victim ? victim->attribute.Get() : nullptr) {
            const float attack = self && self->attribute ? self->attribute->Attack() : 0.0f;
            stats->TakeDamage(attack * giantSmashDamageMultiplier / 100, nullptr);
            if (auto* hero = dynamic_cast<PlayerBehaviour*>(target))
                hero->ApplyKnockback(GiantSmashCollider::KnockbackDirection(transform()->position(), at),
                                     giantKnockbackForce * giantSmashKnockbackMultiplier,
                                     giantKnockbackDuration * 1.2f);
            LensrigCameraController::Shake(3, 3, 10);
            lastSmashTime = now;
        }
        smashCompleted = true;
    }
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr) animator->SetInteger("AttackIndex", 0);
}

Host::Routine EnemyBehaviour::DeactivateSmashColliderAfterDelay(float delay) {
    co_yield Host::WaitForSeconds(delay);
    if (GiantSmashCollider* volume = giantSmashCollider.Get()) volume->DeactivateCollider();
}

// --- The Mage -------------------------------------------------------------------------------------

void EnemyBehaviour::CancelAttack() {
    isAttacking = false;
    hasAttackedThisCycle = false;
    ::Unit* unit = Unit();
    if (Host::Animator* animator = unit ? unit->animator.Get() : nullptr) animator->SetInteger("AttackIndex", 0);
}

void EnemyBehaviour::DrawNextAttackInterval() {
    nextAttackInterval = Host::Random::Range(mageAttackIntervalMin, mageAttackIntervalMax);
}

void EnemyBehaviour::HandleMageBehavior(Behaviour* target, float distance) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_HandleMageBehavior, distance);
    if (CurrentState() == UnitState::Dead) return;
    ::Unit* unit = Unit();
    Host::Animator* animator = unit ? unit->animator.Get() : nullptr;
    const StateInfo info = animator ? animator->GetCurrentAnimatorStateInfo(0) : StateInfo{};
    const bool inTag = animator && info.IsTag(kAttackTag);
    const bool casting = inTag && info.normalizedTime < 0.95f;
    // Too close: away at once, unless a cast is under way; then as soon as it ends.
    const auto retreat = [&](bool cancelCast) {
        if (casting) {
            needRetreatAfterAttack = true;
            return;
        }
        needRetreatAfterAttack = false;
        SetMovementSpeed(retreatSpeed);
        if (cancelCast) {
            if (isAttacking) CancelAttack();
            if (CurrentState() == UnitState::Hit) ChangeState(UnitState::Idle);
        }
        HandleMageRetreat(target, distance);
        RotateTowardsTarget();
        // Nowhere to go: it casts from where it stands rather than freezing.
        if (retreatBlocked) HandleMageAttack(target);
    };
    if (distance < minKeepDistance - 1) return retreat(true);
    if (inTag && !isRetreatingToSafeDistance)
        SetMovementSpeed(0);
    else if (wasInAttackAnim)
        RestoreWalkingSpeed();
    wasInAttackAnim = inTag;
    if (isRetreatingToSafeDistance) {
        if (CurrentState() == UnitState::Hit) ChangeState(UnitState::Idle);
        HandleMageRetreat(target, distance);
        return;
    }
    if (distance < minKeepDistance) return retreat(false);
    if (distance <= mageAttackRange && !isRetreating) {
        HandleMageAttack(target);
    } else if (distance <= warningDistance) {
        if (!isRetreating) HandleMageApproach(target, distance);
        RotateTowardsTarget();
    } else {
        isRetreating = isRetreatingToSafeDistance = false;
        HandleMageIdle();
    }
    Host::NavMeshAgent* agent = navMeshAgent.Get();
    if (animator && agent) animator->SetFloat("MoveSpeed", agent->velocity().Magnitude());
    if (isRetreating || isRetreatingToSafeDistance) {
        if (agent && agent->enabled()) agent->SetIsStopped(false);
    } else if (isAttacking) {
        StopMovement(false);
    }
}

void EnemyBehaviour::HandleMageRetreat(Behaviour* target, float /*distance*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_HandleMageRetreat);
    Host::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || !agent->enabled() || !agent->isOnNavMesh()) {
        Qor::D::Warning("[法师撤退] " + gameObject()->name() + " NavMeshAgent无效，无法后退");
        return;
    }
    if (CurrentState() == UnitState::Hit) ChangeState(UnitState::Idle);
    const float now = Host::Time::time();
    const Host::Vector3 here = transform()->position();
    const Host::Vector3 threat = target->transform()->position();
    const Host::Vector3 away = GiantSmashCollider::KnockbackDirection(threat, here);
    const bool keep = isRetreatingToSafeDistance && Host::Vector3::Dot(away, GiantSmashCollider::KnockbackDirection(
                                                                                 here, retreatTargetPosition)) >= 0.9f;
    if (!keep) {
        // Straight away beyond the comfort distance, else to one side; two mesh samples at most.
        Host::NavMeshHit hit;
        bool found =
            Host::NavMesh::SamplePosition(threat + away * (preferredDistance + 0.5f), hit, 5, Host::NavMesh::AllAreas);
        if (!found) {
            Host::Vector3 side = Host::Vector3::Cross(away, Host::Vector3::up());
            if (Host::Random::value() > 0.5f) side = -side;
            found = Host::NavMesh::SamplePosition(here + side * (preferredDistance * 0.8f), hit, 5,
                                                  Host::NavMesh::AllAreas);
        }
        retreatBlocked = !found;
        if (found) {
            retreatTargetPosition = hit.position;
            isRetreatingToSafeDistance = isRetreating = true;
            retreatStartTime = now;
            MoveToTarget(hit.position, 0.5f, retreatSpeed);
        } else {
            isRetreatingToSafeDistance = isRetreating = false;
            Qor::D::Warning("[法师撤退] " + gameObject()->name() + " 无法找到后退路径，站在原地攻击");
        }
    }
    const Host::Vector3 at = transform()->position();
    if (Host::Vector3::Distance(at, retreatTargetPosition) <= 0.5f ||
        Host::Vector3::Distance(at, threat) >= preferredDistance || now - retreatStartTime > 3)
        isRetreatingToSafeDistance = isRetreating = false;
    if (isAttacking) CancelAttack();
}

void EnemyBehaviour::HandleMageAttack(Behaviour* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_HandleMageAttack);
    StopMovement(false);
    Host::Transform* t = transform();
    const Host::Vector3 along = Flat(target->transform()->position() - t->position());
    if (along.SqrMagnitude() > 0.01f)
        t->SetRotation(
            Host::Quaternion::Slerp(t->rotation(), Host::Quaternion::LookRotation(along), Host::Time::DeltaTime() * 8));
    if (nextAttackInterval <= 0) DrawNextAttackInterval();
    const float now = Host::Time::time();
    ::Unit* unit = Unit();
    Host::Animator* animator = unit ? unit->animator.Get() : nullptr;
    if (!isAttacking && now - lastAttackTime >= nextAttackInterval) {
        isAttacking = true;
        hasAttackedThisCycle = false;
        currentAttackIndex = 1;
        DrawNextAttackInterval();
        if (animator) animator->SetInteger("AttackIndex", 1);
        SetMovementSpeed(0);
    }
    if (!animator) return;
    const bool inTag = animator->GetCurrentAnimatorStateInfo(0).IsTag(kAttackTag);
    if (inTag && !hasAttackedThisCycle) {
        hasAttackedThisCycle = true;
        animator->SetInteger("AttackIndex", 0);
    }
    if (isAttacking && hasAttackedThisCycle && !inTag) {
        isAttacking = false;
        hasAttackedThisCycle = false;
        lastAttackTime = now;
        animator->SetInteger("AttackIndex", 0);
        RestoreWalkingSpeed();
        if (needRetreatAfterAttack) {
            needRetreatAfterAttack = false;
            SetMovementSpeed(retreatSpeed);
            HandleMageRetreat(target, Host::Vector3::Distance(t->position(), target->transform()->position()));
        } else {
            ChangeState(UnitState::Idle);
        }
    }
}

void EnemyBehaviour::HandleMageApproach(Behaviour* target, float /*distance*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_HandleMageApproach);
    if (!CanMove()) return;
    ::Unit* unit = Unit();
    const Attribute* stats = unit ? unit->attribute.Get() : nullptr;
    MoveToTarget(target->transform()->position(), preferredDistance - 0.5f,
                 stats ? std::optional<float>(stats->MoveSpeed()) : std::nullopt);
    if (!warningExpanded && baseWarningDistance > 0) {
        warningDistance = 2 * baseWarningDistance;
        warningExpanded = true;
    }
}

void EnemyBehaviour::HandleMageIdle() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_HandleMageIdle);
    StopMovement(true);
    if (isAttacking) CancelAttack();
    if (warningExpanded && baseWarningDistance > 0) {
        warningDistance = baseWarningDistance;
        warningExpanded = false;
    }
}

void EnemyBehaviour::OnCastStart() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_OnCastStart);
    if (enemyType != EnemyType::Mage || IsDie() || !IsActive()) return;
    Behaviour* target = GetValidCurrentTarget();
    if (!target) return;
    LaunchMageProjectile(target);
    if (SoundManager::I()) PlayRandom(mageSoundConfig.castingSounds);
}

void EnemyBehaviour::LaunchMageProjectile(Behaviour* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyBehaviour_LaunchMageProjectile);
    if (!projectilePrefab || !Host::IsAlive(target)) return;
    const Host::Transform* from = castPoint.Get();
    const Host::Vector3 start = from ? from->position() : transform()->position() + Host::Vector3::up() * 1.5f;
    // A fireball is a new copy, not a pooled one.
    Host::GameObject* made =
        Host::Instantiate(*projectilePrefab, {.position = start, .rotation = Host::Quaternion::identity()});
    if (Bullet* bullet = made ? made->GetComponent<Bullet>() : nullptr) {
        ::Unit* unit = Unit();
        bullet->owner = gameObject();
        bullet->damage = unit && unit->attribute ? unit->attribute->Attack() : 0.0f;
        bullet->ownerLayers = unit ? unit->ownerLayers : 0;
        bullet->maxLifetime = projectileLifetime;
        if (useHorizontalFlight) {
            bullet->horizontalInitialSpeed = fireballInitialSpeed;
            bullet->horizontalAcceleration = fireballAcceleration;
            bullet->horizontalMaxSpeed = fireballMaxSpeed;
            bullet->horizontalTrackingTime = fireballTrackingTime;
            bullet->LaunchHorizontalAcceleration(target->gameObject(), start.y);
        } else {
            const Host::Vector3 end = target->transform()->position();
            bullet->LaunchWithSelectedMethod(false, std::nullopt,
                                             LaunchBezier{.startPoint = start,
                                                          .endPoint = end,
                                                          .distance = Host::Vector3::Distance(start, end),
                                                          .curveSmoothness = 0,
                                                          .initialVelocity = fireballInitialSpeed});
        }
    }
    PlayRandom(GetCurrentSoundConfig().castingSounds);
}
