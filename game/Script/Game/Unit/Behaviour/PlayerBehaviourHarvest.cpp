// The harvest side of PlayerBehaviour: the resource list and the nearest target, noticing that the
// hero came to rest, the start of a harvest, the swing and refusal clips' events, the hammer's hit
// with the third swing's area damage, and the ways out of a harvest.
#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/FSM/CollectState.h"
#include "game/Script/Game/Unit/HitFeedback.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "game/Script/Game/Weapon/AOEDamageZone.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// Accepted end events closer than this are one event fired twice by blended clips.
constexpr float kEndEventGap = 0.1f;
// Seconds after which the hero gives an area-damage zone back to the pool.
constexpr float kAOEReleaseDelay = 3;
// The stop is noticed when "MoveSpeed" falls to this or below from above it.
constexpr float kStillSpeed = 0.01f;

// Gives 0 for a null resource, one without a unit and one without attributes, so callers treat a
// resource with no health to read as a dead one.
float HealthOf(ResourceBehavicour* r) {
    ::Unit* u = r ? r->Unit() : nullptr;
    Attribute* a = u ? u->attribute.Get() : nullptr;
    return a ? a->Health() : 0.0f;
}
// Serves the log lines, where the main target may be null; the text "null" then takes the name's
// place.
std::string NameOf(const Host::Component* c) {
    return c ? c->gameObject()->name() : std::string("null");
}
// Always writes "Collect"; `moveSpeed` decides whether "MoveSpeed" is zeroed as well. A null
// animator is let through, so callers can pass what they find.
void SetAnimator(Host::Animator* animator, int collect, bool moveSpeed) {
    if (!animator) return;
    animator->SetInteger("Collect", collect);
    if (moveSpeed) animator->SetFloat("MoveSpeed", 0);
}
}  // namespace

// Looked up anew on each call, so a hammer object exchanged at run time counts from the next swing
// or hit.
Tool* PlayerBehaviour::HummerTool() const {
    Host::GameObject* h = hummer.Get();
    return h ? h->GetComponent<Tool>() : nullptr;
}

void PlayerBehaviour::TakeHammerOut() {
    if (Host::GameObject* h = hummer.Get(); h && !h->activeSelf()) h->SetActive(true);
    if (Host::GameObject* h = idlehummer.Get(); h && h->activeSelf()) h->SetActive(false);
}

// --- The resource list ------------------------------------------------------------------------------

bool PlayerBehaviour::CanInteractWith(ResourceBehavicour* resource) {
    // The alive test comes first because IsHittable is called on the object itself. Health is not
    // tested here; callers that need a living target add HealthOf.
    return Host::IsAlive(resource) && resource->IsHittable(Unit());
}

void PlayerBehaviour::UpdateResourceDetection() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_UpdateResourceDetection);
    // The health test is separate because a resource at 0 health may still answer hittable.
    // Erasing keeps the order of the rest, on which the tie rule of GetNearestResource depends.
    std::erase_if(resourcesInRange, [&](const Host::Ref<ResourceBehavicour>& r) {
        return !CanInteractWith(r.Get()) || HealthOf(r.Get()) <= 0;
    });
}

// Does not look at health, so the list should be pruned by UpdateResourceDetection just before.
ResourceBehavicour* PlayerBehaviour::GetNearestResource() {
    ResourceBehavicour* nearest = nullptr;
    float best = 0;
    const Host::Vector3 here = transform()->position();
    for (const auto& ref : resourcesInRange) {
        ResourceBehavicour* r = ref.Get();
        if (!CanInteractWith(r)) continue;
        const float d = Host::Vector3::Distance(here, r->transform()->position());
        // `best` means nothing until a first candidate is set, hence the null test. With distances
        // 4, 2.5 and 2.5 the second entry wins, since an equal distance does not replace it.
        if (!nearest || d < best) {
            nearest = r;
            best = d;
        }
    }
    return nearest;
}

// Prunes first and chooses second; the other way round a resource at 0 health could become the
// target. An empty list leaves the target null.
void PlayerBehaviour::RefreshNearestResource() {
    UpdateResourceDetection();
    _nearestResource = GetNearestResource();
}

void PlayerBehaviour::TriggerResourceMovement() {
    // During a swing the target must stay put: ApplyDamage compares the resource it hits with
    // _nearestResource to decide on the area damage.
    if (isInBattle || CurrentState() == UnitState::Attack || isInCollectionAnimation) return;
    RefreshNearestResource();
}

// --- Noticing the stop and starting a harvest ---------------------------------------------------------

void PlayerBehaviour::CheckMoveSpeedChange() {
    ::Unit* u = Unit();
    Host::Animator* animator = u ? u->animator.Get() : nullptr;
    // Leaves before lastMoveSpeed is written, so battle speeds are not recorded here.
    if (!animator || isInBattle) return;
    const float speed = animator->GetFloat("MoveSpeed");
    // Reacts to the fall, not to standing still: 0.5 followed by 0.005 starts the check, 0.005
    // followed by 0 does not.
    if (speed <= kStillSpeed && lastMoveSpeed > kStillSpeed && !hasCheckedCollectionThisFrame) {
        hasCheckedCollectionThisFrame = true;
        CheckForCollectionAfterStop();
    }
    // Stored even when the check was skipped, so a stop already handled by TriggerCollectionCheck
    // is not noticed again on the next pass.
    lastMoveSpeed = speed;
}

void PlayerBehaviour::TriggerCollectionCheck() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_TriggerCollectionCheck);
    // The flag is shared with CheckMoveSpeedChange: whichever notices the stop first runs the
    // check and the other skips it.
    if (hasCheckedCollectionThisFrame) return;
    hasCheckedCollectionThisFrame = true;
    CheckForCollectionAfterStop();
}

void PlayerBehaviour::CheckForCollectionAfterStop() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_CheckForCollectionAfterStop);
    // A harvest starts only from a base state of Idle, out of battle, and with neither a harvest
    // nor a refusal under way.
    if (isInCollectionAnimation || isInBattle || CurrentBaseState() == UnitState::Attack ||
        CurrentState() == UnitState::Collect || CurrentState() == UnitState::UnCollect ||
        CurrentBaseState() != UnitState::Idle)
        return;
    // Refreshed at the last moment, because a listed resource may have died or stopped being
    // hittable since it was reported in range.
    RefreshNearestResource();
    ResourceBehavicour* nearest = _nearestResource.Get();
    if (!nearest) return;
    Qor::D::Log("[采集检测] 检测到资源在范围内！目标: " + nearest->gameObject()->name() + ", 直接开始采集");
    StartCollectingResource(nearest);
}

void PlayerBehaviour::StartCollectingResource(ResourceBehavicour* resource) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_StartCollectingResource);
    if (!Host::IsAlive(resource)) return;
    Qor::D::Log("[采集调试] StartCollectingResource开始：目标={0}, 当前状态={1}, 基础状态={2}",
                resource->gameObject()->name(), CurrentState(), CurrentBaseState());
    if (::Unit* u = Unit(); u && u->animator.Get()) u->animator->SetFloat("MoveSpeed", 0);
    _lastResource = resource;
    // Set before the state change. The guard in ChangeState lets Collect and UnCollect through but
    // refuses None, Idle and Run from here on, so each way out has to clear the flag first.
    isInCollectionAnimation = true;
    collectionHitCount = 0;
    Tool* tool = HummerTool();
    // Equal levels are enough: hammer 3 harvests a level 3 resource, hammer 2 gets the refusal. A
    // missing hammer is refused too.
    if (tool && tool->HummerLv() >= resource->Level()) {
        Qor::D::Log("[采集调试] 切换到Collect状态，工具等级足够");
        ChangeState(UnitState::Collect);
    } else {
        Qor::D::Log("[采集调试] 切换到UnCollect状态，工具等级不足");
        ChangeState(UnitState::UnCollect);
    }
}

// Leaves the state slots and the collider as they are. Call it before changing to Idle or None,
// which are refused while the flag is set.
void PlayerBehaviour::ResetCollectionAnimation() {
    isInCollectionAnimation = false;
    collectionHitCount = 0;
}

// --- The swing's events ------------------------------------------------------------------------------

void PlayerBehaviour::OpenToolCollider(int attackIndex) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_OpenToolCollider, attackIndex);
    // An event repeated with the same index would count one swing twice. HideToolCollider lifts
    // this block, so a clip that uses a single index still counts every swing it closes.
    if (attackIndex == lastAttackIndex) return;
    lastAttackIndex = attackIndex;
    // Runs 0, 1, 2, 3, 1 and so on; 3 marks the swing that ApplyDamage strengthens. Outside the
    // Collect state the collider still opens, but nothing is counted.
    if (dynamic_cast<Game::FSM::CollectState*>(FSMCurrentState())) collectionHitCount = collectionHitCount % 3 + 1;
    if (Host::Collider* c = toolCollider.Get()) c->SetEnabled(true);
}

// Clips find their events by name, so renaming this method would leave the collider open at the
// end of a swing.
void PlayerBehaviour::HideToolColliderEvent() {
    HideToolCollider();
}

// Both end events share one clock, so a refusal's end right after a harvest's end is dropped too.
// After one accepted at 10.00, one at 10.05 is dropped without extending the wait, and one at
// 10.12 passes.
bool PlayerBehaviour::AcceptAnimationEndEvent() {
    const float now = Host::Time::time();
    if (now - lastAnimationEventTime < kEndEventGap) return false;
    lastAnimationEventTime = now;
    return true;
}

void PlayerBehaviour::AnimationEvent_CollectEnd() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_AnimationEvent_CollectEnd);
    if (!AcceptAnimationEndEvent()) return;
    auto* state = dynamic_cast<Game::FSM::CollectState*>(FSMCurrentState());
    if (!state) return;
    Host::GameObject* target = state->GetTarget();
    auto* resource = target ? target->GetComponent<ResourceBehavicour>() : nullptr;
    // While the target lives and can be hit, the end of a clip changes nothing: state, flag and
    // counter carry on.
    if (!state->IsTargetDead() && resource && CanInteractWith(resource) && HealthOf(resource) > 0) return;
    RefreshNearestResource();
    // The mark belonged to the old target; left set, it would make the next end event abandon the
    // new one.
    state->ClearTargetDeathFlag();
    if (ResourceBehavicour* next = _nearestResource.Get()) {
        // The first swing at the new target may carry the index of the last one and would
        // otherwise be ignored. The counter is kept: after two swings at the old target, the next
        // one is the third.
        lastAttackIndex = -1;
        state->SwitchToNewTarget(next->gameObject());
        Qor::D::Log("[目标切换] 采集目标切换到: " + next->gameObject()->name() + "，保持采集动画状态");
        return;
    }
    // The flag must fall before the change, or the guard would refuse Idle.
    isInCollectionAnimation = false;
    HideToolCollider();
    ChangeState(UnitState::Idle);
}

// --- The hammer's hit --------------------------------------------------------------------------------

void PlayerBehaviour::ApplyDamage(ResourceBehavicour* resource) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ApplyDamage);
    Tool* tool = HummerTool();
    // The level is tested again because the hammer's volume can touch a resource other than the
    // one the harvest was started on.
    if (!Host::IsAlive(resource) || !resource->IsHittable(Unit()) || !tool || tool->HummerLv() < resource->Level())
        return;
    float damage = tool->Damage();
    ResourceBehavicour* main = _nearestResource.Get();
    if (collectionHitCount == 3) {
        // With a bonus of 0.3, damage 12 becomes 15.6 and is rounded to 16.
        const float raised = damage * (1.0f + collectionThirdHitBonus);
        damage = std::nearbyint(raised);  // halves to the even neighbour
        // One swing may hit several resources. Each takes the raised damage, but only the main
        // target creates a zone, so neighbours do not add zones of their own.
        if (resource == main) {
            CreateCollectionAOEDamage(resource->transform()->position(), damage, resource);
            Qor::D::Log("[AOE] 在主目标 " + NameOf(resource) + " 上创建AOE");
        } else {
            Qor::D::Log("[AOE] " + NameOf(resource) + " 不是主目标，不创建AOE（主目标是 " + NameOf(main) + "）");
        }
    }
    ::Unit* target = resource->Unit();
    if (!target) return;
    if (Attribute* stats = target->attribute.Get()) stats->TakeDamage(damage, nullptr);
    target->ShowDamage(damage, Unit::DamageType::Normal, false);
    if (HealthOf(resource) > 0) {
        // The cast picks Behaviour's own ChangeState, even where a derived class hides it with one
        // of the same name.
        static_cast<Behaviour*>(resource)->ChangeState(UnitState::Hit);
        return;
    }
    auto* state = dynamic_cast<Game::FSM::CollectState*>(FSMCurrentState());
    if (!state) return;
    // From here the order matters: the collider closes so that this swing hits nothing more, the
    // mark tells the clip's end event to change target, and the refresh drops the dead resource
    // before a successor is sought.
    HideToolCollider();
    state->MarkTargetAsDead();
    RefreshNearestResource();
    // With a successor the flag stays up and AnimationEvent_CollectEnd makes the switch. Without
    // one the swing ends here, and the lowered flag lets CheckCollectStateExit act.
    if (_nearestResource.Get()) return;
    SetAnimator(Unit() ? Unit()->animator.Get() : nullptr, 0, true);
    isInCollectionAnimation = false;
}

void PlayerBehaviour::CreateCollectionAOEDamage(Host::Vector3 center, float baseDamage,
                                                ResourceBehavicour* mainTarget) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_CreateCollectionAOEDamage, baseDamage);
    if (!collectionAOEPrefab) {
        Qor::D::Warning("Collection AOE Prefab未配置！");
        return;
    }
    ObjectPoolManager* pool = ObjectPoolManager::I();
    Host::GameObject* aoe =
        pool ? pool->SpawnObject(collectionAOEPrefab.get(), center, Host::Quaternion::identity()) : nullptr;
    if (!aoe) return;
    if (auto* zone = aoe->GetComponent<AOEDamageZone>()) {
        // A raised hit of 16 with the ratio 0.5 gives the zone 8. The main target is handed over
        // to be left out, as it takes the full hit itself.
        zone->Initialize(this, collectionAOEDamageRatio * baseDamage, mainTarget);
        Qor::D::Log("[AOE] 初始化AOE，排除主目标: " + NameOf(mainTarget));
    } else {
        Qor::D::Warning("AOE预制体缺少AOEDamageZone组件！");
    }
    // Started even when the zone component is missing, so the spawned object still goes back to
    // the pool.
    StartCoroutine(ReleaseAOEAfterDelay(aoe, kAOEReleaseDelay));
}

Host::Routine PlayerBehaviour::ReleaseAOEAfterDelay(Host::Ref<Host::GameObject> aoe, float delay) {
    // The use this release belongs to: a zone that went back by itself and was handed out again
    // belongs to a later swing.
    const AOEDamageZone* zone = aoe.Get() ? aoe->GetComponent<AOEDamageZone>() : nullptr;
    const int use = zone ? zone->UseCount() : 0;
    co_yield Host::WaitForSeconds(delay);
    // Fetched again after the wait, since the object may be gone or already back in the pool by
    // then.
    Host::GameObject* object = aoe.Get();
    ObjectPoolManager* pool = ObjectPoolManager::I();
    if (!object || !pool || !pool->IsSpawned(object)) co_return;
    // If the count was 4 at the start and is 5 now, the object serves a later swing, whose own
    // routine will return it.
    if (const AOEDamageZone* now = object->GetComponent<AOEDamageZone>(); now && now->UseCount() != use) co_return;
    pool->ReleaseObject(object);
}

// --- The refusal's events ----------------------------------------------------------------------------

void PlayerBehaviour::PlayUncollectSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayUncollectSound);
    // An empty clip name ends the whole reaction: neither the target's feedback nor the level tip
    // follows.
    if (uncollectSoundClip.empty()) return;
    if (SoundManager* sound = SoundManager::I()) {
        sound->PlaySoundEffect(uncollectSoundClip);
        Qor::D::Log("[采集修复] 播放uncollect音效: " + uncollectSoundClip);
    } else {
        Qor::D::Warning("未找到SoundManager或uncollect音效名为空");
    }
    ResourceBehavicour* resource = _nearestResource.Get();
    if (!resource) {
        Qor::D::Warning("[采集修复] PlayUncollectSound: 未找到目标资源，无法播放HitFeedback效果");
        return;
    }
    const std::string name = resource->gameObject()->name();
    if (HitFeedback* feedback = resource->GetComponent<HitFeedback>()) {
        feedback->Play();
        Qor::D::Log("[采集修复] 为目标资源 " + name + " 播放HitFeedback效果");
    } else {
        Qor::D::Warning("[采集修复] 目标资源 " + name + " 上未找到HitFeedback组件");
    }
    Brask::GameData* data = Brask::GameData::I();
    // Read from the table by the unit's ID; the tip shows 0 when the data, the table or the unit
    // is missing.
    const int level = data && data->ResActorExcelData() && resource->Unit()
                          ? data->ResActorExcelData()->GetLevel(resource->Unit()->ID())
                          : 0;
    const std::string format = GameUtil::GetLanguageByKey("ToolLevelTips").value_or("");
    std::string text;
    try {
        text = Host::Format(format, level);
    } catch (const Host::FormatError&) {
        text = format;  // a text cell with a broken placeholder is shown as it stands
    }
    Brask::Domain::ViewRequest request{.name = "CommonlTips", .target = resource->transform(), .text = text};
    Host::GameObject* view = Brask::Domain::AskForView(request);
    // Decides only whether the log line is written; the tip has been asked for by now.
    if (!view || !view->GetComponent<IRequestedView>()) return;
    Qor::D::Log("[采集修复] 显示工具等级不足提示，目标：{0}，位置：{1}", name, resource->transform()->position());
}

// A second event name for the same ending. If a clip fires both, the 0.1 s gate drops the later
// one.
void PlayerBehaviour::UnCollectEnd() {
    Qor::D::Log("[采集修复] UnCollectEnd事件被调用！");
    AnimationEvent_UnCollectEnd();
}

void PlayerBehaviour::AnimationEvent_UnCollectEnd() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_AnimationEvent_UnCollectEnd);
    if (!AcceptAnimationEndEvent()) return;
    Qor::D::Log("[采集修复] UnCollectAction动画事件触发，切换到Idle状态");
    // A late event from a clip that was already left must not force Idle on the state that
    // followed.
    if (CurrentState() != UnitState::UnCollect) return;
    ResetCollectionAnimation();
    ChangeState(UnitState::Idle);
}

// --- Leaving a harvest -------------------------------------------------------------------------------

void PlayerBehaviour::CheckCollectStateExit() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_CheckCollectStateExit);
    // While the flag is up the clip's end event decides how the harvest goes on; this check acts
    // once it is down.
    if (CurrentState() != UnitState::Collect || isInCollectionAnimation) return;
    auto* state = dynamic_cast<Game::FSM::CollectState*>(FSMCurrentState());
    if (!state) return;
    Host::GameObject* target = state->GetTarget();
    auto* resource = target ? target->GetComponent<ResourceBehavicour>() : nullptr;
    if (!resource || !CanInteractWith(resource)) {
        Qor::D::Log("[采集状态检查] 目标无效，退出采集状态");
    } else if (std::none_of(resourcesInRange.begin(), resourcesInRange.end(),
                            [&](const Host::Ref<ResourceBehavicour>& r) { return r.Get() == resource; })) {
        Qor::D::Log("[采集状态检查] 玩家离开采集范围（碰撞器检测），退出采集状态");
    } else if (CurrentBaseState() != UnitState::Idle) {
        Qor::D::Log("[采集状态检查] 玩家基础状态不是Idle（当前: {0}），退出采集状态", CurrentBaseState());
    } else {
        return;
    }
    ExitCollectState();
}

// Call it while the Collect state is still current: after a state change the cast below finds
// nothing and the state's target and marks stay set. Lowering the flag here also lets the caller's
// next change pass the guard.
void PlayerBehaviour::ClearCollection() {
    ResetCollectionAnimation();
    HideToolCollider();
    SetAnimator(Unit() ? Unit()->animator.Get() : nullptr, 0, true);
    if (auto* state = dynamic_cast<Game::FSM::CollectState*>(FSMCurrentState())) {
        state->ClearTarget();
        state->ClearTargetDeathFlag();
        state->ResetAttackStarted();
    }
}

// Clears first and changes state second, for the reasons given at ClearCollection, and chooses the
// nearest resource last so that the next check starts from a current target.
void PlayerBehaviour::ExitCollectState() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ExitCollectState);
    ClearCollection();
    PutHammerAway();
    ChangeState(UnitState::None);
    RefreshNearestResource();
}

void PlayerBehaviour::ForceResetCollectionState() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ForceResetCollectionState);
    ClearCollection();
    // In battle the slots are left alone, so a battle state is not overwritten with Idle. Unlike
    // ExitCollectState, this does not swap the hammers.
    if ((CurrentState() == UnitState::Collect || CurrentBaseState() == UnitState::Collect) && !isInBattle) {
        ChangeState(UnitState::Idle);
        ChangeBaseState(UnitState::Idle);
    }
    RefreshNearestResource();
}
