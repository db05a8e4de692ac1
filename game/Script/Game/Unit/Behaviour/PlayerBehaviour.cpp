/*
 * Drives the hero through targeting, battle stance, throw, knockback and healing out of battle. In
 * the fixed step UpdateTargeting picks the nearest enemy, and its result decides the attack state,
 * isInBattle, the aura, the camera view and which weapon nodes show. Update then eases the move
 * input in battle, or looks after harvesting and healing outside it. The turning, the move input
 * and the throw all read the shared nearestEnemy. State changes pass a guard that lets an attack
 * break off a harvest swing but refuses locomotion during one. The throw is driven by animation
 * clip events, and knockback runs as a coroutine that moves the hero itself while the agent is
 * off.
 */
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Manager/VibrationManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/AttackAuraComponent.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/HealthBar.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/Script/Game/Weapon/Weapon.h"
#include "host/loop/Time.h"
#include "host/nav/NavMesh.h"
#include "host/nav/NavMeshHit.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration PlayerBehaviour::reflection_ =
    Host::RegisterType<PlayerBehaviour>("PlayerBehaviour")
        .Base<Behaviour>()
        .Field("hummer", &PlayerBehaviour::hummer)
        .Field("idlehummer", &PlayerBehaviour::idlehummer)
        .Field("toolCollider", &PlayerBehaviour::toolCollider)
        .Field("turnSpeed", &PlayerBehaviour::turnSpeed)
        .Field("attackRange", &PlayerBehaviour::attackRange)
        .Field("attackRangeRotateSpeed", &PlayerBehaviour::attackRangeRotateSpeed)
        .Field("_attackAuraComponent", &PlayerBehaviour::_attackAuraComponent)
        .Field("_attackDistance", &PlayerBehaviour::_attackDistance, Host::Visibility::Private)
        .Field("_position", &PlayerBehaviour::_position, Host::Visibility::Private)
        .Field("defaultWeapon", &PlayerBehaviour::defaultWeapon)
        .Field("spearOnBack", &PlayerBehaviour::spearOnBack)
        .Field("spearInHand", &PlayerBehaviour::spearInHand)
        .Field("shieldInHand", &PlayerBehaviour::shieldInHand)
        .Field("backShield", &PlayerBehaviour::backShield)
        .Field("moveInputLerpTime", &PlayerBehaviour::moveInputLerpTime)
        .Field("autoHealDelay", &PlayerBehaviour::autoHealDelay)
        .Field("autoHealPercent", &PlayerBehaviour::autoHealPercent)
        .Field("virtualCamera", &PlayerBehaviour::virtualCamera)
        .Field("attackFov", &PlayerBehaviour::attackFov)
        .Field("fovLerpTime", &PlayerBehaviour::fovLerpTime)
        .Field("offsetLerpTime", &PlayerBehaviour::offsetLerpTime)
        .Field("trackedOffsetLerpTime", &PlayerBehaviour::trackedOffsetLerpTime)
        .Field("cameraResetDelay", &PlayerBehaviour::cameraResetDelay)
        .Field("cameraResetRangeMultiplier", &PlayerBehaviour::cameraResetRangeMultiplier)
        .Field("critSoundNames", &PlayerBehaviour::critSoundNames)
        .Field("weaponSwingClips", &PlayerBehaviour::weaponSwingClips)
        .Field("shoutClips", &PlayerBehaviour::shoutClips)
        .Field("throwVoiceClips", &PlayerBehaviour::throwVoiceClips)
        .Field("skillAttackClips", &PlayerBehaviour::skillAttackClips)
        .Field("hurtClips", &PlayerBehaviour::hurtClips)
        .Field("critSoundPlayChance", &PlayerBehaviour::critSoundPlayChance)
        .Field("critSoundMinInterval", &PlayerBehaviour::critSoundMinInterval)
        .Field("enableCritSounds", &PlayerBehaviour::enableCritSounds)
        .Field("shoutPlayProbability", &PlayerBehaviour::shoutPlayProbability)
        .Field("throwVoicePlayProbability", &PlayerBehaviour::throwVoicePlayProbability)
        .Field("skillAttackPlayProbability", &PlayerBehaviour::skillAttackPlayProbability)
        .Field("hurtPlayProbability", &PlayerBehaviour::hurtPlayProbability)
        .Field("collectionThirdHitBonus", &PlayerBehaviour::collectionThirdHitBonus)
        .Field("collectionAOEPrefab", &PlayerBehaviour::collectionAOEPrefab)
        .Field("collectionAOEDamageRatio", &PlayerBehaviour::collectionAOEDamageRatio)
        .Field("uncollectSoundClip", &PlayerBehaviour::uncollectSoundClip)
        // The clips' events call these by name.
        .Method("ShootBegin", &PlayerBehaviour::ShootBegin)
        .Method("ShootStart", &PlayerBehaviour::ShootStart)
        .Method("ShootEnd", &PlayerBehaviour::ShootEnd)
        .Method("PlayFootstepSound", &PlayerBehaviour::PlayFootstepSound)
        .Method("PlayWeaponSwingClipByIndex", &PlayerBehaviour::PlayWeaponSwingClipByIndex)
        .Method("PlayShoutClipByIndex", &PlayerBehaviour::PlayShoutClipByIndex)
        .Method("PlayThrowVoiceSound", &PlayerBehaviour::PlayThrowVoiceSound)
        .Method("OpenToolCollider", &PlayerBehaviour::OpenToolCollider)
        .Method("HideToolColliderEvent", &PlayerBehaviour::HideToolColliderEvent)
        .Method("AnimationEvent_CollectEnd", &PlayerBehaviour::AnimationEvent_CollectEnd)
        .Method("PlayUncollectSound", &PlayerBehaviour::PlayUncollectSound)
        .Method("UnCollectEnd", &PlayerBehaviour::UnCollectEnd)
        .Method("AnimationEvent_UnCollectEnd", &PlayerBehaviour::AnimationEvent_UnCollectEnd);

namespace {
// The states a harvest swing refuses while it plays; None counts among them.
bool Locomotion(Behaviour::UnitState s) {
    return s == Behaviour::UnitState::None || s == Behaviour::UnitState::Idle || s == Behaviour::UnitState::Run;
}
// The alive test comes first, so a destroyed target's object is not asked for.
bool Shown(Behaviour* b) {
    return Host::IsAlive(b) && b->gameObject()->activeInHierarchy();
}
// For null or a behaviour that is no enemy the cast gives null, and nothing happens.
void ShowLockedHint(Behaviour* b, bool show) {
    if (auto* enemy = dynamic_cast<EnemyBehaviour*>(b)) enemy->ShowLockedHint(show);
}
void SetShown(Host::GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
}  // namespace

void PlayerBehaviour::PutHammerAway() {
    if (Host::GameObject* h = hummer.Get(); h && h->activeSelf()) h->SetActive(false);
    if (Host::GameObject* h = idlehummer.Get(); h && !h->activeSelf()) h->SetActive(true);
}

// Tells whether the change may go on. During a swing a change to Run is logged and refused, while
// a change to Attack first resets the harvest and then passes. The caller chooses whether current
// is the state or the base state.
bool PlayerBehaviour::GuardSwing(const char* refusal, UnitState current, UnitState state) {
    if (Locomotion(state) && isInCollectionAnimation) {
        Qor::D::Log(refusal, current, state);
        return false;
    }
    // Collect is tested besides the flag, so an attack also clears a harvest state that outlived
    // its animation flag.
    if (state == UnitState::Attack && (isInCollectionAnimation || current == UnitState::Collect))
        ForceResetCollectionState();
    return true;
}

void PlayerBehaviour::ChangeState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ChangeState, state);
    // A refused change returns before the tool collider and the hammer are touched, so the swing
    // in progress keeps both.
    if (!GuardSwing("[状态切换] 采集动画期间阻止状态切换: {0} -> {1}", CurrentState(), state)) return;
    Behaviour::ChangeState(state);
    if (state == UnitState::Idle || state == UnitState::Run) {
        HideToolCollider();
        PutHammerAway();
    }
}

void PlayerBehaviour::ChangeBaseState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ChangeBaseState, state);
    Qor::D::Log("[BASESTATE] {0} -> {1}", CurrentBaseState(), state);
    if (!GuardSwing("[状态切换] 采集动画期间阻止BaseState切换: {0} -> {1}", CurrentBaseState(), state)) return;
    Behaviour::ChangeBaseState(state);
}

void PlayerBehaviour::HideToolCollider() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_HideToolCollider);
    if (Host::Collider* c = toolCollider.Get()) c->SetEnabled(false);
    // Reset together with the collider, and also when no collider is set.
    lastAttackIndex = -1;
}

void PlayerBehaviour::OnHitFeedback() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_OnHitFeedback);
    if (HitFeedback* feedback = GetComponent<HitFeedback>()) feedback->Play();
    PlayHurtSound();
    VibrationManager::TriggerLight();
    if (AttackAuraComponent* aura = _attackAuraComponent.Get()) aura->TriggerHitScale();
}

void PlayerBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_OnDie);
    // Played before the defeat check, so the sound comes even when the map already counts as lost.
    // Just the request for the view is held back then; without a map it is still made.
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("MC_die");
    MapManager* map = MapManager::I();
    if (map && map->IsDefeat()) return;
    Brask::Domain::AskForView("Defeat");
}

// --- Initialisation and the loops ------------------------------------------------------------

void PlayerBehaviour::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_Init);
    Behaviour::Init();
    ForcePosition();
    HideToolCollider();
    if (Host::GameObject* h = hummer.Get()) h->SetActive(false);
    if (AttackAuraComponent* aura = _attackAuraComponent.Get()) aura->Init();
    RecordCameraValues();
    // Added here so that OnHitFeedback finds one to play.
    if (!GetComponent<HitFeedback>()) gameObject()->AddComponent<HitFeedback>();
    ResetVoiceIndices();
    isInBattle = false;
    battleMoveInput = targetBattleMoveInput = {};
    isAutoHealing = false;
    nonBattleTimer = 0;
    isInCollectionAnimation = false;
    lastAnimationEventTime = 0;
    collectionHitCount = 0;
    // With no previous target, the next enemy found counts as new and gets its locked hint.
    nearestEnemy = nullptr;
    // The battle sensor shares this list and fills it again on its next scan.
    if (MapManager* map = MapManager::I()) map->EnemyInRangeList().clear();
}

void PlayerBehaviour::ForcePosition() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ForcePosition);
    ::Unit* u = Unit();
    Host::NavMeshAgent* agent = u ? u->agent.Get() : nullptr;
    // An enabled agent keeps a position of its own and would work against a direct move of the
    // transform, so it is off while the position is set.
    if (agent) agent->SetEnabled(false);
    // Zero stands for no stored position, and the hero then stays where it is.
    // UpdatePlayerRotation keeps _position up to date.
    if (!(_position == Host::Vector3::zero())) transform()->SetPosition(_position);
    if (agent) agent->SetEnabled(true);
}

void PlayerBehaviour::FixedUpdate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_FixedUpdate);
    // Targeting goes first, so that the consistency check judges the states it has just set.
    UpdateTargeting();
    CheckStateConsistency();
    RefreshNearestResource();
    // The angle comes from the total time, not from adding up steps: at 2 seconds and a speed of
    // 30 the ring stands at 60 degrees, whatever the step length.
    if (Host::GameObject* ring = attackRange.Get())
        ring->transform()->SetRotation(
            Host::Quaternion::AngleAxis(Host::Time::time() * attackRangeRotateSpeed, Host::Vector3::up()));
    if (AttackAuraComponent* aura = _attackAuraComponent.Get()) aura->UpdateRotation();
}

void PlayerBehaviour::Update() {
    Behaviour::Update();
    // A knocked-back hero loses its move input at once, and the return also holds back harvest
    // checks and healing. The base's Update has already run by then.
    if (isBeingKnockedBack) {
        battleMoveInput = targetBattleMoveInput = {};
        return;
    }
    hasCheckedCollectionThisFrame = false;
    CheckMoveSpeedChange();
    if (isInBattle) {
        if ((battleMoveInput - targetBattleMoveInput).SqrMagnitude() >= 1e-10f) {
            // The input moves towards its target at a constant rate. With a lerp time of 0.2 and a
            // frame of 0.02 the step is 0.1, so going from 0 to 1 takes about ten frames. Once the
            // rest is no longer than a step it lands on the target exactly, which prevents
            // overshoot and swinging back and forth.
            const float step = Host::Time::DeltaTime() / moveInputLerpTime;
            const Host::Vector2 d = targetBattleMoveInput - battleMoveInput;
            const float length = d.Magnitude();
            battleMoveInput = length <= step ? targetBattleMoveInput : battleMoveInput + d * (step / length);
            UpdateBattleMoveAnimation();
        }
        return;
    }
    if (CurrentState() == UnitState::Attack) return;
    CheckCollectStateExit();
    AutoHeal();
}

void PlayerBehaviour::AutoHeal() {
    ::Unit* u = Unit();
    Attribute* a = u ? u->attribute.Get() : nullptr;
    // Full health restarts the delay, so after the next loss of health the whole of autoHealDelay
    // must pass again. Update doesn't reach this method in battle or in the Attack state, so those
    // frames don't count towards the delay.
    if (!a || a->Health() >= a->HealthMax()) {
        isAutoHealing = false;
        nonBattleTimer = 0;
        return;
    }
    nonBattleTimer += Host::Time::DeltaTime();
    if (nonBattleTimer < autoHealDelay) {
        isAutoHealing = false;
        return;
    }
    isAutoHealing = true;
    // autoHealPercent is a fraction of the maximum per second. A maximum of 200 and 0.05 give 10
    // health a second, or 0.2 in a frame of 0.02 seconds; the minimum stops it at the maximum.
    a->SetHealth(std::min(a->Health() + a->HealthMax() * autoHealPercent * Host::Time::DeltaTime(), a->HealthMax()));
    if (HealthBar* bar = u->healthBar.Get()) bar->ChangeHp();
}

// --- Targeting ---------------------------------------------------------------------------------

void PlayerBehaviour::UpdateTargeting() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_UpdateTargeting);
    EnemyBehaviour* candidate = GetNearestEnemy(_attackDistance);
    // The found enemy is checked once more. One that is dead, dying or beyond the distance counts
    // as none, which leads to the leaving of battle below.
    if (candidate &&
        (candidate->CurrentState() == UnitState::Dead || candidate->IsDie() ||
         Host::Vector3::Distance(candidate->transform()->position(), transform()->position()) > _attackDistance))
        candidate = nullptr;
    Behaviour* previous = nearestEnemy.Get();
    if (candidate) {
        // An enemy takes precedence over harvesting. The base state is tested here because
        // ChangeState looks just at the current state and the flag.
        if (isInCollectionAnimation || CurrentBaseState() == UnitState::Collect) ForceResetCollectionState();
        // The hint moves when the target changes, not on every step, and the old target is touched
        // just while it is still shown.
        if (candidate != previous) {
            if (Shown(previous)) ShowLockedHint(previous, false);
            candidate->ShowLockedHint(true);
        }
        nearestEnemy = candidate;
        // For a hidden or inactive candidate the target is dropped but isInBattle is left alone,
        // so such a step neither starts nor ends a battle.
        if (!Shown(candidate) || !candidate->IsActive()) {
            nearestEnemy = nullptr;
            return;
        }
        RotateTowards(candidate->transform());
        // From here to the return everything is repeated on each fixed step with a usable target,
        // so the calls must bear repetition.
        ChangeState(UnitState::Attack);
        isInBattle = true;
        UpdateBattleMoveAnimation();
        if (AttackAuraComponent* aura = _attackAuraComponent.Get()) aura->ShowAura();
        SetAttackFov(true);
        SetWeaponNodesByBattleState(true);
        // Stopped so that a camera routine still pending doesn't run on into the battle.
        StopRoutine(cameraResetDelayCoroutine);
        return;
    }
    if (Shown(previous)) ShowLockedHint(previous, false);
    nearestEnemy = nullptr;
    RefreshNearestResource();
    // What follows is the way out of battle and runs once, on the first step without a target;
    // later steps return here.
    if (!isInBattle) return;
    isInBattle = false;
    ResetBattleMoveAnimation();
    // Going to Idle also closes the tool collider and puts the hammer away, through ChangeState.
    ChangeState(UnitState::Idle);
    if (AttackAuraComponent* aura = _attackAuraComponent.Get()) aura->HideAura();
    SetAttackFov(false);
    SetAttackOffset(false);
    SetAttackTrackedOffset(false);
    SetWeaponNodesByBattleState(false);
}

void PlayerBehaviour::CheckStateConsistency() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_CheckStateConsistency);
    if (CurrentBaseState() != UnitState::Run || CurrentState() != UnitState::UnCollect) return;
    Qor::D::Warning("[状态保护] 检测到异常状态组合：BaseState={0}, CurrentState={1}，强制修复到None状态",
                    CurrentBaseState(), CurrentState());
    // The flag must fall before ChangeState below: None counts as locomotion, and GuardSwing would
    // refuse it while the flag is set.
    isInCollectionAnimation = false;
    collectionHitCount = 0;
    HideToolCollider();
    if (::Unit* u = Unit(); u && u->animator.Get()) u->animator->SetInteger("Collect", 0);
    ChangeState(UnitState::None);
}

void PlayerBehaviour::RotateTowards(Host::Transform* target) {
    if (!target) return;
    // Dropping y after normalising shortens the vector but leaves its heading, which is what the
    // look rotation needs. A target straight above or below gives zero and no turn.
    Host::Vector3 d = (target->position() - transform()->position()).Normalized();
    d.y = 0;
    if (d == Host::Vector3::zero()) return;
    const Host::Quaternion from = transform()->rotation();
    const Host::Quaternion to = Host::Quaternion::LookRotation(d);
    const float angle = Host::Quaternion::Angle(from, to);
    // Without this the division below would be by zero.
    if (angle == 0) return;
    const float maxStep = turnSpeed * Host::Time::FixedDeltaTime();
    // Slerp takes a fraction, so the allowed degrees are divided by the remaining ones. At a
    // turnSpeed of 360 and a step of 0.02 seconds 7.2 degrees are allowed; with 90 to go that is
    // 0.08. The cap at 1 ends the turn exactly on target.
    transform()->SetRotation(Host::Quaternion::Slerp(from, to, std::min(1.0f, maxStep / angle)));
}

void PlayerBehaviour::UpdatePlayerRotation(Host::Vector3 moveDirection) {
    // With a target RotateTowards decides the facing, and turning to the move direction as well
    // would fight it.
    if (!nearestEnemy.Get() && !(moveDirection == Host::Vector3::zero())) {
        const Host::Quaternion from = transform()->rotation();
        const Host::Quaternion to = Host::Quaternion::LookRotation(moveDirection);
        const float angle = Host::Quaternion::Angle(from, to);
        if (angle > 0)
            transform()->SetRotation(
                Host::Quaternion::Slerp(from, to, std::min(1.0f, turnSpeed * Host::Time::DeltaTime() / angle)));
    }
    // Recorded even when nothing turned, since ForcePosition places the hero by this value.
    _position = transform()->position();
}

void PlayerBehaviour::UpdateBattleMoveInput(Host::Vector2 worldDirection) {
    if (!isInBattle) return;
    Behaviour* target = nearestEnemy.Get();
    Host::Vector3 toTarget = target ? target->transform()->position() - transform()->position() : Host::Vector3();
    toTarget.y = 0;
    // Within 0.01 on the ground there is no dependable direction to the enemy, so the hero gets no
    // directional input.
    if (!target || toTarget.SqrMagnitude() <= 0.0001f) {
        targetBattleMoveInput = {};
        return;
    }
    const Host::Vector3 forward = toTarget.Normalized();
    // The move direction is split along axes that face the enemy. With the enemy towards +x,
    // forward is (1, 0, 0) and right is (0, 0, -1); a move of (0, 1), which is +z in the world,
    // becomes (-1, 0), a pure step to the left.
    const Host::Vector3 right = Host::Vector3::Cross(Host::Vector3::up(), forward);
    const Host::Vector3 world(worldDirection.x, 0, worldDirection.y);
    targetBattleMoveInput = {Host::Vector3::Dot(world, right), Host::Vector3::Dot(world, forward)};
}

void PlayerBehaviour::UpdateBattleMoveAnimation() {
    ::Unit* u = Unit();
    Host::Animator* animator = u ? u->animator.Get() : nullptr;
    if (!animator) return;
    animator->SetBool("InCombat", isInBattle);
    // These are the eased values that Update moves, not the target input, so the blend doesn't
    // jump when the direction changes.
    animator->SetFloat("MoveLR", battleMoveInput.x);
    animator->SetFloat("MoveFB", battleMoveInput.y);
}

void PlayerBehaviour::ResetBattleMoveAnimation() {
    ::Unit* u = Unit();
    Host::Animator* animator = u ? u->animator.Get() : nullptr;
    if (!animator) return;
    animator->SetBool("InCombat", false);
    animator->SetFloat("MoveLR", 0);
    animator->SetFloat("MoveFB", 0);
    battleMoveInput = {};
}

void PlayerBehaviour::SetWeaponNodesByBattleState(bool inBattle) {
    SetShown(spearOnBack.Get(), !inBattle);
    // UpdateTargeting calls this on each fixed step of a battle. Without the flag the spear that
    // ShootEnd has just hidden would be back in the hand on the next step.
    SetShown(spearInHand.Get(), inBattle && !isSpearTemporarilyHidden);
    SetShown(shieldInHand.Get(), inBattle);
    SetShown(backShield.Get(), !inBattle);
}

// --- The throw -----------------------------------------------------------------------------------

void PlayerBehaviour::ShootBegin() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ShootBegin);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("OnPlayerAttackAnimationStart");
    SetShown(spearInHand.Get(), true);
    // Cleared along with showing the spear, or the next SetWeaponNodesByBattleState would hide it
    // again.
    isSpearTemporarilyHidden = false;
}

void PlayerBehaviour::ShootStart() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ShootStart);
    Behaviour* target = nearestEnemy.Get();
    Weapon* weapon = defaultWeapon.Get();
    // The target can be lost between the start of the clip and this event; nothing is thrown then.
    if (!target || !weapon) return;
    // The skill takes the place of the ordinary throw, so one event releases one or the other.
    if (weapon->ShouldTriggerSkillAttack()) {
        if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowSkillAnimation");
        weapon->ShootSkill(target->Unit(), 0);
        PlaySkillAttackSound();
        return;
    }
    weapon->Shoot(target->Unit(), 0);
    PlayShootSound();
}

void PlayerBehaviour::ShootEnd() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ShootEnd);
    SetShown(spearInHand.Get(), false);
    isSpearTemporarilyHidden = true;
}

// --- Knockback ---------------------------------------------------------------------------------

void PlayerBehaviour::StopRoutine(Host::RoutineHandle& handle) {
    // An empty handle is passed over, so callers needn't check whether a routine is running.
    if (handle) StopCoroutine(handle);
    handle = {};
}

void PlayerBehaviour::ApplyKnockback(Host::Vector3 direction, float force, float duration) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ApplyKnockback, force, duration);
    StopRoutine(knockbackCoroutine);
    knockbackCoroutine = StartCoroutine(KnockbackRoutine(direction, force, duration));
}

Host::Routine PlayerBehaviour::KnockbackRoutine(Host::Vector3 direction, float force, float duration) {
    isBeingKnockedBack = true;
    float elapsed = 0;
    const Host::Vector3 start = transform()->position();
    ::Unit* u = Unit();
    // Held as a Ref, because the agent may be destroyed while the routine waits between frames; it
    // is asked for again at the end.
    Host::Ref<Host::NavMeshAgent> agent = u ? u->agent.Get() : nullptr;
    const bool wasEnabled = agent.Get() && agent->enabled();
    if (wasEnabled) {
        // Velocity and path are cleared while the agent is still enabled, as ResetPath is meant
        // for an active agent. After that it is off, so that it doesn't steer against the push.
        agent->SetVelocity({});
        agent->ResetPath();
        agent->SetEnabled(false);
    }
    while (elapsed < duration) {
        // The push fades with the square of the time left. With a force of 8 and a duration of 0.4
        // the speed after 0.2 seconds is 0.25 * 8 = 2 for a direction of length 1. A duration of 0
        // or less skips the loop and so the division too.
        const float k = 1 - elapsed / duration;
        const Host::Vector3 here = transform()->position();
        const Host::Vector3 next = here + direction * (k * k * force * Host::Time::DeltaTime());
        Host::NavMeshHit hit;
        // Raycast returns true when an edge of the mesh lies in the way. The hero moves just when
        // the way is clear and there is mesh within 1 of the next point; otherwise it stays put
        // for the frame while the time runs on.
        if (!Host::NavMesh::Raycast(here, next, hit, Host::NavMesh::AllAreas) &&
            Host::NavMesh::SamplePosition(next, hit, 1, Host::NavMesh::AllAreas))
            transform()->SetPosition(hit.position);
        elapsed += Host::Time::DeltaTime();
        co_yield nullptr;
    }
    Host::NavMeshHit hit;
    // An end position with mesh within 2 is kept as it is. Failing that, the hero goes back to the
    // mesh near its start, then to the closest edge, and if neither is found it stays where it is.
    if (!Host::NavMesh::SamplePosition(transform()->position(), hit, 2, Host::NavMesh::AllAreas)) {
        if (Host::NavMesh::SamplePosition(start, hit, 1, Host::NavMesh::AllAreas)) {
            transform()->SetPosition(hit.position);
            Qor::D::Warning("击退结束位置无效，恢复到起始位置");
        } else if (Host::NavMesh::FindClosestEdge(transform()->position(), hit, Host::NavMesh::AllAreas)) {
            transform()->SetPosition(hit.position);
            Qor::D::Warning("击退位置修正到最近的NavMesh边缘");
        }
    }
    if (Host::NavMeshAgent* a = agent.Get(); a && wasEnabled) {
        a->SetEnabled(true);
        // The agent has to take over the position the hero was pushed to. If Warp refuses,
        // switching it off and on around the move makes it start anew from the transform.
        if (!a->Warp(transform()->position())) {
            a->SetEnabled(false);
            a->transform()->SetPosition(transform()->position());
            a->SetEnabled(true);
            Qor::D::Warning("NavMeshAgent.Warp失败，尝试重新同步位置");
        }
    }
    // Lowered last, so Update keeps the move input at zero until the position work above is done.
    isBeingKnockedBack = false;
    // Emptied so that a later StopRoutine doesn't try to stop a routine that has ended.
    knockbackCoroutine = {};
}

// --- The harvest sensor's reports --------------------------------------------------------------------

void PlayerBehaviour::OnResourceInRange(ResourceBehavicour* resource) {
    if (!resource || !CanInteractWith(resource)) return;
    // Repeated reports of a resource leave a single entry.
    for (const auto& r : resourcesInRange)
        if (r.Get() == resource) return;
    resourcesInRange.emplace_back(resource);
}

void PlayerBehaviour::OnResourceOutRange(ResourceBehavicour* resource) {
    // No CanInteractWith test here, so a resource that can no longer be harvested still leaves the
    // list. Passing null removes the entries whose reference reads null.
    std::erase_if(resourcesInRange, [&](const Host::Ref<ResourceBehavicour>& r) { return r.Get() == resource; });
}
