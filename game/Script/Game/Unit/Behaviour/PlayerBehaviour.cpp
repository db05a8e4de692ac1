#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration PlayerBehaviour::reflection_ = Host::RegisterType<PlayerBehaviour>("PlayerBehaviour")
                                                                .Base<Behaviour>()
                                                                .Field("hummer", &PlayerBehaviour::hummer)
                                                                .Field("idlehummer", &PlayerBehaviour::idlehummer)
                                                                .Field("toolCollider", &PlayerBehaviour::toolCollider);

namespace {
bool Locomotion(Behaviour::UnitState s) {
    return s == Behaviour::UnitState::None || s == Behaviour::UnitState::Idle || s == Behaviour::UnitState::Run;
}
}  // namespace

void PlayerBehaviour::PutHammerAway() {
    if (Host::GameObject* h = hummer.Get(); h && h->activeSelf()) h->SetActive(false);
    if (Host::GameObject* h = idlehummer.Get(); h && !h->activeSelf()) h->SetActive(true);
}

bool PlayerBehaviour::GuardSwing(const char* refusal, UnitState current, UnitState state) {
    if (Locomotion(state) && isInCollectionAnimation) {
        Qor::D::Log(refusal, current, state);
        return false;
    }
    if (state == UnitState::Attack && (isInCollectionAnimation || current == UnitState::Collect))
        ForceResetCollectionState();
    return true;
}

void PlayerBehaviour::ChangeState(UnitState state) {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ChangeState, state);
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
}

void PlayerBehaviour::ForceResetCollectionState() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_ForceResetCollectionState);
    isInCollectionAnimation = false;
    HideToolCollider();
}

void PlayerBehaviour::OnHitFeedback() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_OnHitFeedback);
}

void PlayerBehaviour::PlayHurtSound() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_PlayHurtSound);
}

void PlayerBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayerBehaviour_OnDie);
}

void PlayerBehaviour::Update() {
    Behaviour::Update();
}
