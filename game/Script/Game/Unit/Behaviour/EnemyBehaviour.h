// EnemyBehaviour: an enemy's behaviour. It takes its stats and distances from the Enemy table,
// wakes through its getting-up clip, chases its target with the unit's navigation agent, starts
// melee attacks through animator parameters and strikes on the clip's event, reacts to hits,
// follows its hate table to an attacker, and at death announces itself, sinks and is destroyed.
// Its per-frame step replaces the base's, so its action-slot states are never run per frame; its
// own ChangeState clears a Giant's smash flags before any change but to Attack. A Giant smashes
// the ground when its target is close and its cooldown allows; a Mage keeps its distance,
// retreats along the mesh and casts fireballs instead of the melee cycle. Main thread.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Script/Game/Interface/IMovementController.h"
#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "host/anim/Animator.h"
#include "host/assets/Template.h"
#include "host/base/EnumNames.h"
#include "host/nav/NavMeshAgent.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class EnemyLockedHintComponent;
class GiantSmashCollider;
class HateSystem;
class HitFeedback;
struct HateSystemConfig;
namespace Host {
class CapsuleCollider;
}

enum class EnemyType { Swordman = 0, Mage = 1, Archer = 2, Giant = 3, King = 4 };
HOST_ENUM_NAMES(EnemyType, Swordman, Mage, Archer, Giant, King);

class EnemyBehaviour : public Behaviour, public IMovementController {
public:
    // The sound names of one enemy kind.
    struct EnemySoundConfig {
        std::vector<std::string> spawnVoiceClips;
        float spawnVoicePlayProbability = 1;         // 0..1
        std::vector<std::string> attackSwingSounds;  // by attack index
        std::vector<std::string> castingSounds;
        std::string smashStartSound;
        std::vector<std::string> hitSoundClips;
        std::vector<std::string> deathVocalClips;
        std::vector<std::string> footstepSounds;
    };

    // --- Set-up and stats ---------------------------------------------------------------------
    void Init() override;
    // Wakes the enemy at once when skipping and it has not started.
    void SetSkipSpawnAnimation(bool skip);
    bool SkipSpawnAnimation() const { return skipSpawnAnimation; }
    // Health, maximum health, attack and walking speed from the Enemy table's row (0 for a missing
    // row); nothing without the table.
    void SetMonsterBaseAttributes(int enemyId);
    // The alert radius (also its base), the attack start distance and the reach (none: the start
    // distance).
    void SetMonsterProperties(float warning, float attack, std::optional<float> range = std::nullopt);
    void SetMonsterCompleteAttributes(int enemyId, float warning, float attack,
                                      std::optional<float> range = std::nullopt);
    EnemyType EnemyKind() const { return enemyType; }
    void SetEnemyKind(EnemyType kind) { enemyType = kind; }
    float WarningDistance() const { return warningDistance; }
    void SetWarningDistance(float v);
    float AttackDistance() const { return attackDistance; }
    void SetAttackDistance(float v) { attackDistance = v; }
    float AttackRange() const { return attackRange; }
    float BaseWarningDistance() const { return baseWarningDistance; }
    bool WarningExpanded() const { return warningExpanded; }

    // --- Movement -----------------------------------------------------------------------------
    bool MoveToTarget(Host::Vector3 position, float stoppingDistance,
                      std::optional<float> speed = std::nullopt) override;
    void StopMovement(bool resetDestination) override;
    void SetMovementSpeed(float speed) override;
    bool CanMove() override;
    virtual float GetCurrentMovementSpeed();
    virtual void UpdateAnimationMoveSpeed();
    // Turns toward the target by the fixed step's share (not the frame time).
    void RotateTowardsTarget();

    // --- Targets ------------------------------------------------------------------------------
    // Re-reads the table distances for the kind of target on every call; unless forced, an invalid
    // target is refused.
    virtual bool SetCurrentTarget(Behaviour* target, bool forceSet);
    virtual bool IsValidTarget(Behaviour* target);
    virtual void OnTargetChanged(Behaviour* oldTarget, Behaviour* newTarget);
    virtual void ClearCurrentTarget();
    // The current target, replaced by the map's hero when it is no longer valid (cleared without one).
    virtual Behaviour* GetValidCurrentTarget();

    // --- States, hits and presentation --------------------------------------------------------
    void ChangeState(UnitState state);
    void ChangeBaseState(UnitState state);
    bool IsHittable(::Unit* caster) override;
    void OnGetUp();
    // Damage intake's reaction to a hit.
    void OnHitFeedback();
    void ForceResetAttackState();
    void ValidateAttackState();
    // The lock marker over the enemy: shown while the hero's targeting holds it.
    void ShowLockedHint(bool show);
    bool IsLockedHintShown() const { return lockedHintActive; }
    // The Dead state's handler.
    void OnDie();
    const EnemySoundConfig& GetCurrentSoundConfig() const;
    // 1 without a hero, -1 beyond the sound distance, else falling with the distance.
    float GetSoundVolumeByDistance() const;
    // Releases the live hit effects and stops every routine of this component.
    void CleanupAttackDamageEffects();

    // Animation events of the clips (called by name).
    void OnAttackSwing();
    void OnFootstep();
    void OnAttackDamage();

    // --- The Giant's smash ----------------------------------------------------------------------
    // The smash clip's events: the turn lock, the landing (the volume opens, or the range
    // fallback hits), the unlock that ends the smash.
    void OnSmashRotationLock();
    void OnSmashDamage();
    void OnSmashRotationUnlock();
    Host::Routine DeactivateSmashColliderAfterDelay(float delay);
    GiantSmashCollider* SmashVolume() const;
    float LastSmashTime() const { return lastSmashTime; }

    // --- The Mage -----------------------------------------------------------------------------
    // The Mage's per-frame step with its target and the distance to it.
    void HandleMageBehavior(Behaviour* target, float distance);
    void HandleMageRetreat(Behaviour* target, float distance);
    void HandleMageAttack(Behaviour* target);
    void HandleMageApproach(Behaviour* target, float distance);
    void HandleMageIdle();
    // The cast clip's event: the fireball, then a casting sound.
    void OnCastStart();
    void LaunchMageProjectile(Behaviour* target);
    Host::Vector3 RetreatTargetPosition() const { return retreatTargetPosition; }
    float NextAttackInterval() const { return nextAttackInterval; }
    bool NeedRetreatAfterAttack() const { return needRetreatAfterAttack; }

    // --- Hate ---------------------------------------------------------------------------------
    void InitializeHateSystem();
    // The hate a hit by `attacker` adds: half the damage, at least 1.
    void ProcessHateFromAttack(Behaviour* attacker, float damage);
    void UpdateTargetFromHateSystem();
    void OnHateTargetChanged(Behaviour* oldTarget, Behaviour* newTarget);
    void OnHateValueChanged(int attackerId, float value);
    HateSystem* GetHateSystem() const { return hateSystem.Get(); }
    void SetHateSystemConfig(std::shared_ptr<HateSystemConfig> config);
    void SetHateSystemEnabled(bool enabled);

    // --- Read by tests and tools --------------------------------------------------------------
    bool IsAttacking() const { return isAttacking; }
    int CurrentAttackIndex() const { return currentAttackIndex; }
    float LastAttackTime() const { return lastAttackTime; }
    float OriginMoveSpeed() const { return originMoveSpeed; }
    Host::NavMeshAgent* NavAgent() const { return navMeshAgent.Get(); }
    HitFeedback* GetHitFeedback() const { return hitFeedback.Get(); }
    bool IsPerformingSmash() const { return isPerformingSmash; }
    void SetIsPerformingSmash(bool v) { isPerformingSmash = v; }
    bool SmashRotationLocked() const { return smashRotationLocked; }
    bool SmashCompleted() const { return smashCompleted; }
    bool IsRetreating() const { return isRetreating || isRetreatingToSafeDistance; }

    // --- Set per scene object -----------------------------------------------------------------
    float attackInterval = 1;  // seconds
    Host::Ref<EnemyLockedHintComponent> lockedHintComponent;
    std::shared_ptr<Host::Template> bornEffectPrefab;
    float bornEffectScale = 1;
    float bornEffectDuration = 2;  // seconds, when it has no particle system
    std::string bornEffectSoundName;
    std::shared_ptr<Host::Template> deathEffectPrefab;
    std::string deathEffectPrefabName;
    std::shared_ptr<Host::Template> attackDamageEffectPrefab;
    float attackDamageEffectYOffset = 1;
    float attackDamageEffectDuration = 2;                            // seconds
    std::pair<float, float> attackDamageEffectXRotRange{-30, 30};    // degrees
    std::pair<float, float> attackDamageEffectYRotRange{-180, 180};  // degrees
    float deathEffectDuration = 2;
    EnemySoundConfig swordsmanSoundConfig, mageSoundConfig, archerSoundConfig, giantSoundConfig, kingSoundConfig;
    float minKeepDistance = 5, preferredDistance = 6, mageAttackRange = 7;
    float retreatSpeed = 3.5f;
    float giantKnockbackForce = 8;
    float giantKnockbackDuration = 0.4f;  // seconds
    float giantSmashCooldown = 5;         // seconds from one smash hit to the next start
    float giantSmashDamageMultiplier = 200;  // percent of the attack, range fallback
    float giantSmashRange = 5;               // reach of the range fallback
    float giantSmashTriggerDistance = 3.5f;  // the target must be this close for a smash
    float giantSmashKnockbackMultiplier = 1.5f;
    Host::Ref<Host::GameObject> giantSmashColliderObject;
    std::shared_ptr<Host::Template> projectilePrefab;  // with a Bullet
    Host::Ref<Host::Transform> castPoint;
    float projectileLifetime = 5;  // seconds
    bool useHorizontalFlight = true;
    float fireballInitialSpeed = 5, fireballAcceleration = 15, fireballMaxSpeed = 25;
    float fireballTrackingTime = 1.2f;                              // seconds
    float mageAttackIntervalMin = 1.5f, mageAttackIntervalMax = 3;  // seconds
    float hitFeedbackCooldown = 0.18f;    // seconds

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    using StateInfo = Host::AnimatorStateInfo;

    // The frame's step, after the death test.
    void Step();
    // The getting-up handling; true when the enemy is getting up (the frame ends there).
    bool StepGettingUp(Host::Animator* animator, const StateInfo& info);
    void StepMelee(Host::Animator* animator, const StateInfo& info, float distance);
    void Chase(Behaviour* target, float distance);
    void Face(Host::Vector3 at);
    // Uniform index in [0, n), moved on by one when it repeats `last` (n > 1).
    static int PickAvoiding(int n, int& last);
    void PlayRandom(const std::vector<std::string>& names);
    // The melee hit effect on the target at `at`, scaled uniformly when a scale is given.
    void SpawnAttackDamageEffect(Host::Vector3 at, std::optional<float> scale);
    void PlayEffect(const std::shared_ptr<Host::Template>& prefab, Host::Vector3 at, Host::Quaternion rotation,
                    float scale, float fallbackDuration);
    Host::Routine ReleaseAttackDamageEffect(Host::Ref<Host::GameObject> effect, float duration);
    Host::Routine ResetHitIndexAfterAnimation();
    Host::Routine DieRoutine();
    Host::Routine SinkIntoGround();
    void RestoreWalkingSpeed();
    // The Giant's choice between a smash and a normal strike; true when one started.
    bool StartGiantAttack(Host::Animator* animator, float distance);
    // Back to no attack with the "AttackIndex" cleared (a Mage's cast, a smash that timed out).
    void CancelAttack();
    void DrawNextAttackInterval();
    void RaiseEnemyEvent(const char* name);
    void SetColliderEnabled(bool enabled);

    EnemyType enemyType = EnemyType::Swordman;
    float warningDistance = 10;
    float attackDistance = 2;
    float attackRange = 3;
    Host::Ref<Host::NavMeshAgent> navMeshAgent;
    float lastAttackTime = -std::numeric_limits<float>::infinity();
    bool skipSpawnAnimation = false;
    Host::Ref<HateSystem> hateSystem;
    Host::Ref<HitFeedback> hitFeedback;
    bool hasSetGettingUpDirection = false;
    bool hasPlayedSpawnVoice = false;
    int lastSpawnVoiceIndex = -1;
    int lastFootstepIndex = -1;
    Host::Ref<GiantSmashCollider> giantSmashCollider;
    float lastSmashTime = -999;
    bool isPerformingSmash = false;
    float smashStartTime = 0;
    bool smashRotationLocked = false;
    bool smashCompleted = false;
    float nextAttackInterval = 0;
    bool isRetreating = false;
    bool isRetreatingToSafeDistance = false;
    Host::Vector3 retreatTargetPosition;
    float retreatStartTime = 0;
    bool needRetreatAfterAttack = false;
    bool retreatBlocked = false;  // the last search found no point on the mesh
    int currentAttackIndex = 0;
    bool isAttacking = false;
    bool hasAttackedThisCycle = false;
    float normalAttackStartTime = 0;
    float originMoveSpeed = -1;
    bool wasInAttackAnim = false;
    Host::Ref<Host::CapsuleCollider> capsuleCollider;
    bool lastColliderState = true;
    float lastHitFeedbackTime = -999;
    Host::RoutineHandle resetHitIndexCoroutine;
    float baseWarningDistance = -1;
    bool warningExpanded = false;
    std::vector<Host::Ref<Host::GameObject>> activeAttackEffects;
    bool lockedHintActive = false;
    bool holdsTarget = false;  // a target was set (it may have been destroyed since)
};
