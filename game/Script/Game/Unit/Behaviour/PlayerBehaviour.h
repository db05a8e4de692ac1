// PlayerBehaviour: the hero's behaviour. Its own ChangeState and ChangeBaseState hide the base's
// (non-virtually) and refuse None, Idle and Run during a harvest swing; its per-frame step runs the
// base's first. Every physics step it locks the nearest enemy in range, enters and leaves battle
// and turns toward the target; the throw clip's events (ShootBegin, ShootStart, ShootEnd, by name)
// fire its weapon. It is knocked back, heals itself out of battle, and owns the battle camera and
// its own sounds and voice lines (PlayerBehaviourPresentation.cpp). Main thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"
#include "game/Script/Game/Unit/Behaviour/Behaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Weapon/Weapon.h"
#include "host/assets/Template.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/physics/Collider.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/VirtualCamera.h"
#include "host/routine/Routine.h"

class Tool;

class PlayerBehaviour : public Behaviour {
public:
    // Input whose length is below this counts as none (the movement control reads it).
    static inline float InputDeadZone = 0.1f;

    // Guarded changes; a call through a plain Behaviour bypasses them.
    void ChangeState(UnitState state);
    void ChangeBaseState(UnitState state);

    // The harvest-swing flag.
    bool IsInCollectionAnimation() const { return isInCollectionAnimation; }
    void SetIsInCollectionAnimation(bool v) { isInCollectionAnimation = v; }
    Host::GameObject* Hummer() const { return hummer.Get(); }
    Host::GameObject* Idlehummer() const { return idlehummer.Get(); }

    // Switches the hammer's hit collider off; the next opening counts again.
    void HideToolCollider();
    // The hammer hidden and the idle hammer shown, each when present.
    void PutHammerAway();
    // The hammer shown and the idle hammer hidden, each when present.
    void TakeHammerOut();
    // Ends a running harvest at once (before battle): flag, counter and collider cleared, both
    // slots to Idle when one held Collect out of battle, and a new nearest resource.
    void ForceResetCollectionState();
    // Damage intake's reaction to a hit.
    void OnHitFeedback();
    // The Dead state's handler.
    void OnDie();

    // --- Combat ---------------------------------------------------------------------------
    void Init() override;
    float AttackDistance() const { return _attackDistance; }
    void SetAttackDistance(float metres) { _attackDistance = metres; }
    bool IsInBattle() const { return isInBattle; }
    Behaviour* NearestEnemy() const { return nearestEnemy.Get(); }
    // Picks, locks and faces the target, or leaves battle; run every physics step.
    void UpdateTargeting();
    // Base Run with action UnCollect is forced back to None.
    void CheckStateConsistency();
    // Turns toward `target` by at most turnSpeed × the physics step; nothing for none.
    void RotateTowards(Host::Transform* target);
    // The movement control's turn (only without a target); records the position in every case.
    void UpdatePlayerRotation(Host::Vector3 moveDirection);
    // The strafe and forward blend values the battle animation moves toward; (world x, world z).
    void UpdateBattleMoveInput(Host::Vector2 worldDirection);
    void UpdateBattleMoveAnimation();
    void ResetBattleMoveAnimation();
    void SetWeaponNodesByBattleState(bool inBattle);
    Host::Vector2 BattleMoveInput() const { return battleMoveInput; }
    Host::Vector2 TargetBattleMoveInput() const { return targetBattleMoveInput; }

    // The throw clip's events.
    void ShootBegin();
    void ShootStart();
    void ShootEnd();

    // A push along `direction` (unit, world) of `force` m/s fading over `duration` seconds.
    void ApplyKnockback(Host::Vector3 direction, float force, float duration);
    bool IsBeingKnockedBack() const { return isBeingKnockedBack; }
    // Puts the hero back on its recorded position, the navigation agent off meanwhile.
    void ForcePosition();

    bool IsAutoHealing() const { return isAutoHealing; }
    float NonBattleTimer() const { return nonBattleTimer; }

    // The harvest sensor's reports; a missing, listed or not interactable resource is not added.
    void OnResourceInRange(ResourceBehavicour* resource);
    void OnResourceOutRange(ResourceBehavicour* resource);
    const std::vector<Host::Ref<ResourceBehavicour>>& ResourcesInRange() const { return resourcesInRange; }

    // --- Harvesting (PlayerBehaviourHarvest.cpp) ----------------------------------------------
    // The hammer's component on the hammer object, or null.
    Tool* HummerTool() const;
    ResourceBehavicour* NearestResource() const { return _nearestResource.Get(); }
    void SetNearestResource(ResourceBehavicour* r) { _nearestResource = r; }
    ResourceBehavicour* LastResource() const { return _lastResource.Get(); }
    void SetLastResource(ResourceBehavicour* r) { _lastResource = r; }
    int CollectionHitCount() const { return collectionHitCount; }
    // The resource exists and answers hittable for the hero's unit.
    bool CanInteractWith(ResourceBehavicour* resource);
    // Drops listed resources that are gone, not interactable or without health.
    void UpdateResourceDetection();
    // The interactable listed resource nearest the hero (the earlier on ties), or null.
    ResourceBehavicour* GetNearestResource();
    // Outside battle, Attack and a swing: the list refreshed and the nearest chosen anew.
    void TriggerResourceMovement();
    // The movement control's call on the first still frame after moving: the harvest-start check,
    // once per frame.
    void TriggerCollectionCheck();
    // Starts a harvest of `resource`: Collect when the hammer is strong enough, else UnCollect.
    void StartCollectingResource(ResourceBehavicour* resource);
    // Clears the swing flag and the counter.
    void ResetCollectionAnimation();
    // Leaves a running harvest whose target became invalid or that the hero walked away from.
    void CheckCollectStateExit();
    void ExitCollectState();
    // The hammer's hit on `resource` (called by Tool).
    void ApplyDamage(ResourceBehavicour* resource);
    // The third swing's area damage around `mainTarget`, returned to the pool after 3 s.
    void CreateCollectionAOEDamage(Host::Vector3 center, float baseDamage, ResourceBehavicour* mainTarget);
    // The harvest clips' events (by name).
    void OpenToolCollider(int attackIndex);
    void HideToolColliderEvent();
    void AnimationEvent_CollectEnd();
    void PlayUncollectSound();
    void UnCollectEnd();
    void AnimationEvent_UnCollectEnd();

    // Set per scene object.
    float collectionThirdHitBonus = 0.3f;
    std::shared_ptr<Host::Template> collectionAOEPrefab;
    float collectionAOEDamageRatio = 0.5f;
    std::string uncollectSoundClip = "uncollect_sound";

    // --- Battle camera ----------------------------------------------------------------------
    void SetAttackFov(bool on);
    void SetAttackOffset(bool on);
    void SetAttackTrackedOffset(bool on);
    bool ShouldStartCameraReset();
    Host::Routine DelayedCameraReset();
    bool CameraResetPending() const { return static_cast<bool>(cameraResetDelayCoroutine); }

    // --- Sounds and voice lines (animation events by name where the clips call them) -------------
    void PlayFootstepSound();
    void PlayWeaponSwingClipByIndex(int index);
    void PlayShoutClipByIndex(int index);
    void PlayThrowVoiceSound();
    void PlaySkillAttackSound();
    void PlayShootSound();
    void PlayHurtSound();
    void PlayCriticalHitSound();
    void DebugPlayCritSound();
    void DebugCheckCritSoundCooldown();
    const std::array<int, 3>& CurrentComboShouts() const { return currentComboShouts; }

    // Set per scene object: the hammer shown while harvesting, the one carried otherwise, and
    // the hammer's hit volume.
    Host::Ref<Host::GameObject> hummer;
    Host::Ref<Host::GameObject> idlehummer;
    Host::Ref<Host::Collider> toolCollider;

    // Set per scene object (degrees per second, metres, seconds).
    float turnSpeed = 180;
    Host::Ref<Host::GameObject> attackRange;
    float attackRangeRotateSpeed = 90;
    Host::Ref<AttackAuraComponent> _attackAuraComponent;
    Host::Ref<Weapon> defaultWeapon;
    Host::Ref<Host::GameObject> spearOnBack, spearInHand, shieldInHand, backShield;
    float moveInputLerpTime = 0.3f;
    float autoHealDelay = 5;
    float autoHealPercent = 0.05f;

    // The battle camera; without it every camera operation does nothing.
    Host::Ref<Host::VirtualCamera> virtualCamera;
    float attackFov = 20;
    float fovLerpTime = 0.3f;
    Host::Vector3 attackFollowOffset{0, 10, -10};
    float offsetLerpTime = 0.3f;
    Host::Vector3 attackTrackedOffset{0, 0, 0};
    float trackedOffsetLerpTime = 0.3f;
    float cameraResetDelay = 2;
    float cameraResetRangeMultiplier = 1.5f;

    // Sound names and chances (a chance p plays on a roll r in [0, 1] with r <= p).
    std::vector<std::string> critSoundNames{"CritSound1", "CritSound2", "CritSound3"};
    float critSoundPlayChance = 80;  // percent
    float critSoundMinInterval = 5;  // seconds
    bool enableCritSounds = true;
    std::vector<std::string> weaponSwingClips;
    std::vector<std::string> shoutClips;  // six
    float shoutPlayProbability = 0.7f;
    std::vector<std::string> throwVoiceClips;
    float throwVoicePlayProbability = 0.7f;
    std::vector<std::string> skillAttackClips;
    float skillAttackPlayProbability = 1;
    std::vector<std::string> hurtClips;
    float hurtPlayProbability = 1;

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    // False (with the refusal line) for None, Idle or Run during a swing; Attack ends a swing first.
    bool GuardSwing(const char* refusal, UnitState current, UnitState state);
    Host::Routine KnockbackRoutine(Host::Vector3 direction, float force, float duration);
    void AutoHeal();
    void StopRoutine(Host::RoutineHandle& handle);
    // Presentation helpers.
    void RecordCameraValues();
    void ResetVoiceIndices();
    Host::Routine LerpFov(float target, float duration);
    Host::Routine LerpOffset(Host::Vector3 target, float duration);
    Host::Routine LerpTrackedOffset(Host::Vector3 target, float duration);
    std::string GetRandomNonRepeatingCritSound();
    void GenerateNewComboShouts();
    // Harvest helpers.
    void RefreshNearestResource();
    void CheckMoveSpeedChange();
    void CheckForCollectionAfterStop();
    // False (the event dropped) within 0.1 s of the last accepted end event; else records the time.
    bool AcceptAnimationEndEvent();
    // Swing flag, counter, collider, "Collect" and "MoveSpeed", and the Collect state's target and
    // marks, all cleared.
    void ClearCollection();
    Host::Routine ReleaseAOEAfterDelay(Host::Ref<Host::GameObject> aoe, float delay);

    bool isInCollectionAnimation = false;
    float _attackDistance = 5;
    Host::Ref<Behaviour> nearestEnemy;
    bool isInBattle = false;
    Host::Vector2 battleMoveInput;
    Host::Vector2 targetBattleMoveInput;
    bool isSpearTemporarilyHidden = false;
    Host::RoutineHandle knockbackCoroutine;
    bool isBeingKnockedBack = false;
    float nonBattleTimer = 0;
    bool isAutoHealing = false;
    Host::Vector3 _position;
    std::vector<Host::Ref<ResourceBehavicour>> resourcesInRange;
    Host::Ref<ResourceBehavicour> _nearestResource;
    Host::Ref<ResourceBehavicour> _lastResource;
    int lastAttackIndex = -1;
    int collectionHitCount = 0;
    float lastAnimationEventTime = 0;
    bool hasCheckedCollectionThisFrame = false;
    float lastMoveSpeed = 0;

    float originalFov = 60;
    Host::Vector3 originalFollowOffset, originalTrackedOffset;
    Host::RoutineHandle fovLerpCoroutine, offsetLerpCoroutine, trackedOffsetLerpCoroutine, cameraResetDelayCoroutine;
    bool fovChanged = false, offsetChanged = false, trackedOffsetChanged = false;
    int lastPlayedCritSoundIndex = -1;
    float lastCritSoundTime = -1;
    std::array<int, 3> currentComboShouts{};
    std::array<int, 3> lastComboShouts{};
    bool isComboInitialized = false;
    int lastThrowVoiceIndex = -1;
    int lastSkillAttackIndex = -1;
    int lastHurtClipIndex = -1;
    static inline int lastFootstepIndex = -1;
};
