/*
 * Moves the hero relative to the camera from keyboard or joystick input. While active, Update
 * picks one of the two inputs, has GetMoveDirection turn it into a ground direction and passes
 * that to MoveAndRotate; input inside the dead zone leads to Idle instead. hadInputLastFrame
 * carries over between frames, so that releasing the controls asks for one collection check and
 * standing still asks for none.
 */
#include "game/Script/Game/Unit/ControlMoveDirection.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/anim/Animator.h"
#include "host/input/Input.h"
#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using UnitState = Brask::GameEnum::UnitState;

const Host::TypeRegistration ControlMoveDirection::reflection_ =
    Host::RegisterType<ControlMoveDirection>("ControlMoveDirection")
        .Base<Host::Behaviour>()
        .Field("joystick", &ControlMoveDirection::joystick)
        .Field("selfUnit", &ControlMoveDirection::selfUnit)
        .Field("moveSpeed", &ControlMoveDirection::moveSpeed)
        .Field("_isActive", &ControlMoveDirection::_isActive, Host::Visibility::Private);

namespace {
// The keys win over the joystick when their vector is longer than this.
constexpr float kKeyPriority = 0.1f;
// A camera axis whose horizontal part is no longer than this gives no direction.
constexpr float kFlatEpsilon = 1e-5f;
// An enemy this share of the attack distance away keeps the base slot from Run.
constexpr float kNearEnemyFactor = 0.5f;

// Drops the height and restores unit length, so a tilted camera does not slow the hero: (0, -0.8,
// 0.6) becomes (0, 0, 1). An axis pointing straight up or down gives the zero vector instead of a
// division by almost nothing.
Host::Vector3 Flattened(Host::Vector3 axis) {
    axis.y = 0;
    const float length = axis.Magnitude();
    return length > kFlatEpsilon ? axis / length : Host::Vector3();
}

Host::Animator* AnimatorOf(const Unit* unit) {
    return unit ? unit->animator.Get() : nullptr;
}
}  // namespace

void ControlMoveDirection::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ControlMoveDirection_Start);
    const Unit* unit = selfUnit.Get();
    // The speed is copied once, so a later change of the attribute does not reach moveSpeed by
    // itself. Without a unit or its stats the value set on the component stays.
    if (const Attribute* stats = unit ? unit->attribute.Get() : nullptr) moveSpeed = stats->MoveSpeed();
}

Host::Vector3 ControlMoveDirection::GetMoveDirection(float inputX, float inputY) const {
    BRASK_PATCH_HOOK(PatchNo::ControlMoveDirection_GetMoveDirection, Host::Vector3, inputX, inputY);
    const Host::Camera* camera = Host::Camera::main();
    // Without a main camera the direction is zero, so the hero stays in place even while there is
    // input.
    if (!camera) return {};
    const Host::Transform* view = camera->transform();
    return Flattened(view->forward()) * inputY + Flattened(view->right()) * inputX;
}

void ControlMoveDirection::Update() {
    BRASK_PATCH_HOOK_VOID(PatchNo::ControlMoveDirection_Update);
    if (!_isActive) return;
    Host::Vector2 keys;
    if (Host::Input::GetKey(Host::KeyCode::W)) keys.y += 1;
    if (Host::Input::GetKey(Host::KeyCode::S)) keys.y -= 1;
    if (Host::Input::GetKey(Host::KeyCode::A)) keys.x -= 1;
    if (Host::Input::GetKey(Host::KeyCode::D)) keys.x += 1;
    const Host::OnScreenJoystick* stick = joystick.Get();
    // A joystick must be assigned even for keyboard play; without one the frame ends here, before
    // any movement or idle handling.
    if (!stick) return;
    // Opposite keys cancel out, so holding W and S together gives length 0 and leaves the choice
    // to the joystick.
    const Host::Vector2 input = keys.Magnitude() > kKeyPriority ? keys : stick->Direction();
    const Host::Vector3 direction = GetMoveDirection(input.x, input.y);

    Unit* unit = selfUnit.Get();
    ::Behaviour* behaviour = unit ? unit->Behaviour() : nullptr;
    auto* player = dynamic_cast<PlayerBehaviour*>(behaviour);
    Host::Animator* animator = AnimatorOf(unit);
    if (input.Magnitude() >= PlayerBehaviour::InputDeadZone) {
        hadInputLastFrame = true;
        if (player) {
            // Moving ends a harvest swing, and the hammer-too-weak state.
            const bool swinging = player->IsInCollectionAnimation();
            if (swinging) {
                player->SetIsInCollectionAnimation(false);
                player->HideToolCollider();
            }
            if (player->CurrentState() == UnitState::UnCollect) {
                // A running swing was already ended above; this covers the UnCollect state without
                // one, so the tool collider is hidden once in either case.
                if (!swinging) {
                    player->SetIsInCollectionAnimation(false);
                    player->HideToolCollider();
                }
                if (animator) animator->SetInteger("Collect", 0);
                // MoveAndRotate changes only the base slot, so the UnCollect state has to be left
                // here.
                player->ChangeState(UnitState::Run);
            }
        }
        MoveAndRotate(direction);
        return;
    }
    // The plain slot change: the hero's own guard does not apply to the control.
    if (behaviour && animator) behaviour->ChangeBaseState(UnitState::Idle);
    if (player) {
        // MoveAndRotate, which sends the moving input, is not called on idle frames, so the
        // release has to be reported here.
        player->UpdateBattleMoveInput({0, 0});
        // True only on the first idle frame after movement, since the flag is cleared below. In
        // battle the check is dropped, not postponed, because the flag is cleared then too.
        if (hadInputLastFrame && !player->IsInBattle()) {
            ++collectionCheckRequests;
            player->TriggerCollectionCheck();
        }
    }
    hadInputLastFrame = false;
}

bool ControlMoveDirection::EnemyNear() const {
    Unit* unit = selfUnit.Get();
    const auto* player = unit ? dynamic_cast<const PlayerBehaviour*>(unit->Behaviour()) : nullptr;
    MapManager* map = MapManager::I();
    // A unit that is not the hero, or a missing map, counts as having no enemy near, so
    // MoveAndRotate is free to choose Run.
    if (!player || !map) return false;
    const Host::Vector3 at = unit->transform()->position();
    // With an attack distance of 6, enemies up to 3 away count as near.
    const float reach = kNearEnemyFactor * player->AttackDistance();
    for (const Host::Ref<EnemyBehaviour>& ref : map->EnemyInRangeList()) {
        EnemyBehaviour* enemy = ref.Get();
        // The list may hold references that are gone, switched off or dead; skipping them keeps a
        // fallen enemy from holding the hero out of Run.
        if (!enemy || !enemy->IsActive() || !enemy->IsHittable(unit) || enemy->CurrentState() == UnitState::Dead)
            continue;
        if (Host::Vector3::Distance(enemy->transform()->position(), at) <= reach) return true;
    }
    return false;
}

void ControlMoveDirection::MoveAndRotate(Host::Vector3 direction) {
    BRASK_PATCH_HOOK_VOID(PatchNo::ControlMoveDirection_MoveAndRotate);
    Unit* unit = selfUnit.Get();
    if (!unit) return;
    Host::Transform* hero = unit->transform();
    // The length of the direction scales the step, so a half-tilted joystick moves at half speed.
    // At moveSpeed 5, a 0.02 second frame and length 1, the hero moves 0.1 units.
    hero->SetPosition(hero->position() + direction * (moveSpeed * Host::Time::DeltaTime()));
    if (Host::Animator* animator = AnimatorOf(unit)) animator->SetFloat("MoveSpeed", direction.Magnitude());
    ::Behaviour* behaviour = unit->Behaviour();
    // Only the slot change is held back near an enemy; the hero still moves and turns.
    if (behaviour && !EnemyNear()) behaviour->ChangeBaseState(UnitState::Run);
    if (auto* player = dynamic_cast<PlayerBehaviour*>(behaviour)) {
        player->UpdatePlayerRotation(direction);
        // The battle input is the camera-relative ground direction, world x and z, not the raw
        // joystick or key values.
        player->UpdateBattleMoveInput({direction.x, direction.z});
    }
}
