/*
 * Runs a villager from being attacked, through the wait for rescue, to praying. Start picks the
 * entry state from _isRescue and from a state set beforehand; FixedUpdate moves on to Rescue once
 * the enemies are dead. OnRescue obtains a hidden panel, the hero's trigger contacts show and hide
 * it, and its action calls TriggerRescueTask, which records the rescue and removes panel and
 * marker. Panel, marker and bubble are held by Ref and tested before use, so a missing one is
 * skipped.
 */
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Marker/BubbleTip.h"
#include "game/Script/Game/Marker/PopUpDownBillboard.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/FSM/NavPathState.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"
#include "host/scene/Instantiate.h"
#include "host/ui/RectTransform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

namespace {
// The first active object named `name` among `root` and its descendants, depth first.
Host::GameObject* FirstActiveNamed(Host::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (Host::Transform* t : root->GetComponentsInChildren<Host::Transform>())
        if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

bool IsHero(const Host::Collider* other) {
    return other && other->gameObject()->CompareTag("Player");
}
}  // namespace

const Host::TypeRegistration NpcBehaviour::reflection_ =
    Host::RegisterType<NpcBehaviour>("NpcBehaviour")
        .Base<Behaviour>()
        .Field("_moveSpeed", &NpcBehaviour::_moveSpeed)
        .Field("bubbleTip", &NpcBehaviour::bubbleTip)
        .Field("prayTrans", &NpcBehaviour::prayTrans)
        .Field("_isRescue", &NpcBehaviour::_isRescue, Host::Visibility::Private);

void NpcBehaviour::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_Start);
    Host::Transform* point = transform()->Find("ArrowPoint");
    // The search by name also reaches deeper descendants when Find gives nothing. If both fail
    // arrowPoint stays null and no rescue marker can be made.
    if (!point)
        if (Host::GameObject* found = FirstActiveNamed(gameObject(), "ArrowPoint")) point = found->transform();
    arrowPoint = point;

    Host::Transform* prayer = prayTrans.Get();
    if (_isRescue) {
        if (prayer) {
            // Must be worked out before the villager is moved to the prayer point, where the
            // difference would be zero. Dropping y keeps the villager upright: an offset of (3, 1,
            // 4) gives a facing along (3, 0, 4).
            Host::Vector3 along = prayer->position() - transform()->position();
            along.y = 0;
            if (along.SqrMagnitude() > 0) transform()->SetForward(along);
        }
        ChangeState(UnitState::Pray);
        if (prayer) transform()->SetPosition(prayer->position());
        // A villager already rescued needs no agent set-up, enemies, bubble or marker, so the rest
        // is skipped.
        return;
    }

    ::Unit* unit = Unit();
    navMeshAgent = unit ? unit->agent.Get() : GetComponent<Host::NavMeshAgent>();
    if (Host::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->SetSpeed(_moveSpeed);
        agent->SetStoppingDistance(0.1f);
    }

    // No state yet means a fresh encounter, so the living, active enemies are set on the villager.
    // A state set before Start means the fight is over: the enemies are switched off and the
    // villager waits at the prayer point or walks there.
    if (CurrentState() == UnitState::None) {
        ChangeState(UnitState::BeAttack);
        for (const Host::Ref<EnemyBehaviour>& ref : Enemys)
            if (EnemyBehaviour* enemy = ref.Get(); enemy && enemy->gameObject()->activeInHierarchy() && enemy->IsLife())
                enemy->SetCurrentTarget(this, false);
    } else {
        for (const Host::Ref<EnemyBehaviour>& ref : Enemys)
            if (EnemyBehaviour* enemy = ref.Get()) enemy->gameObject()->SetActive(false);
        // Without a prayer point this is false and the villager gets NavPath.
        const bool atPrayer = prayer && Host::Vector3::Distance(transform()->position(), prayer->position()) <
                                            Game::FSM::NavPathState::ArriveDistance;
        ChangeState(atPrayer ? UnitState::Rescue : UnitState::NavPath);
    }

    ShowBubbleTip(CurrentState() == UnitState::BeAttack);
    RemoveArrowIfNotBeAttack();
    if (CurrentState() == UnitState::Rescue && !currentIndicator) SwitchToRescueIndicator();
    if (CurrentState() != UnitState::BeAttack) ClearIndicator();
    FindBubbleBackground();
}

void NpcBehaviour::FindBubbleBackground() {
    BubbleTip* bubble = bubbleTip.Get();
    if (!bubble) return;
    for (Host::Transform* t : bubble->GetComponentsInChildren<Host::Transform>())
        if (t->gameObject()->name() == "BG" && dynamic_cast<Host::RectTransform*>(t)) {
            bubbleBG = t;
            bubbleBGOriginalRotation = t->localEulerAngles();
            return;
        }
}

bool NpcBehaviour::AreAllEnemiesDead() const {
    for (const Host::Ref<EnemyBehaviour>& ref : Enemys) {
        const EnemyBehaviour* enemy = ref.Get();
        // Enemies that are gone or inactive count as dead, and so do those without stats below. An
        // empty list therefore gives true.
        if (!enemy || !enemy->gameObject()->activeInHierarchy()) continue;
        const ::Unit* unit = enemy->Unit();
        const Attribute* stats = unit ? unit->attribute.Get() : nullptr;
        if (stats && stats->Health() > 0) return false;
    }
    return true;
}

void NpcBehaviour::FixedUpdate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_FixedUpdate);
    // The state test comes first and makes this a single transition: once the state is Rescue,
    // later calls stop here and skip the walk over the enemies.
    if (CurrentState() != UnitState::BeAttack || !AreAllEnemiesDead()) return;
    ShowBubbleTip(false);
    SwitchToRescueIndicator();
    ChangeState(UnitState::Rescue);
}

void NpcBehaviour::LateUpdate() {
    if (Host::GameObject* panel = _rescueFarmerUIPanel.Get(); panel && panel->activeSelf())
        if (Host::Camera* camera = Host::Camera::main())
            panel->transform()->SetPosition(camera->WorldToScreenPoint(transform()->position() + _offsetVector));
    if (Host::Transform* bg = bubbleBG.Get()) {
        const float seconds = Host::Time::time();
        // Only the fraction of the second is used. The sine completes one turn per second, so the
        // step from 1 back to 0 causes no jump.
        const float f = seconds - std::floor(seconds);
        const float t = (std::sin(2 * std::numbers::pi_v<float> * f) + 1) / 2;
        // Since t runs from 0 to 1, z swings between -5 and 10 degrees: 2.5 at the start of a
        // second, 10 at a quarter and -5 at three quarters.
        bg->SetLocalEulerAngles({bubbleBGOriginalRotation.x, bubbleBGOriginalRotation.y, -5 + 15 * t});
    }
}

void NpcBehaviour::SwitchToRescueIndicator() {
    // Hidden before the checks below, so the arrow goes even when no marker can be made.
    if (Host::GameObject* arrow = FirstActiveNamed(gameObject(), "Arrow")) arrow->SetActive(false);
    Host::Transform* point = arrowPoint.Get();
    // An existing marker is kept, so repeated calls do not stack copies under the arrow point.
    if (!rescueIndicatorPrefab || currentIndicator || !point) return;
    Host::GameObject* made = Host::Instantiate(*rescueIndicatorPrefab, {.parent = point});
    if (!made) return;
    made->transform()->SetLocalPosition({});
    made->transform()->SetLocalRotation(Host::Quaternion::identity());
    // Adds the component only when the prefab does not bring its own, which avoids two of them on
    // one marker.
    if (!made->GetComponent<PopUpDownBillboard>()) made->AddComponent<PopUpDownBillboard>();
    currentIndicator = made;
}

void NpcBehaviour::ClearIndicator() {
    if (Host::GameObject* indicator = currentIndicator.Get()) indicator->world().Destroy(indicator);
    // Clearing the reference lets SwitchToRescueIndicator create a marker again.
    currentIndicator = nullptr;
}

void NpcBehaviour::OnRescue() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_OnRescue);
    // The action captures a Ref instead of a plain this, because the panel may outlive the
    // villager; the action then does nothing.
    Brask::Domain::ViewRequest request{
        .name = "RescueFarmer", .owner = gameObject(), .onAction = [self = Host::Ref<NpcBehaviour>(this)] {
            if (NpcBehaviour* villager = self.Get()) villager->TriggerRescueTask();
        }};
    Host::GameObject* panel = Brask::Domain::AskForView(request);
    _rescueFarmerUIPanel = panel;
    if (!panel) return;
    // Stays hidden until a trigger contact with the hero shows it.
    panel->SetActive(false);
}

void NpcBehaviour::ShowRescuePanel(bool show) {
    if (Host::GameObject* panel = _rescueFarmerUIPanel.Get()) panel->SetActive(show);
}

void NpcBehaviour::OnTriggerEnter(Host::Collider* other) {
    if (IsHero(other)) ShowRescuePanel(true);
}

// Covers a hero who was already inside when OnRescue created the panel: the enter event has passed
// by then, and only this one can still show it.
void NpcBehaviour::OnTriggerStay(Host::Collider* other) {
    if (IsHero(other)) ShowRescuePanel(true);
}

void NpcBehaviour::OnTriggerExit(Host::Collider* other) {
    if (IsHero(other)) ShowRescuePanel(false);
}

void NpcBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_OnDie);
    ::Unit* u = Unit();
    if (Host::NavMeshAgent* agent = u ? u->agent.Get() : nullptr) agent->SetEnabled(false);
}

void NpcBehaviour::ShowBubbleTip(bool show) {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_ShowBubbleTip, show);
    BubbleTip* bubble = bubbleTip.Get();
    if (!bubble) return;
    // Blinking is stopped while the bubble is still active, before the object is switched off.
    if (!show) bubble->StopBlink();
    bubble->gameObject()->SetActive(show);
}

void NpcBehaviour::RemoveArrowIfNotBeAttack() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_RemoveArrowIfNotBeAttack);
    if (CurrentState() == UnitState::BeAttack) return;
    // Destroys the arrow for good, whereas SwitchToRescueIndicator only hides it.
    if (Host::GameObject* arrow = FirstActiveNamed(gameObject(), "Arrow")) arrow->world().Destroy(arrow);
}

void NpcBehaviour::TriggerRescueTask() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcBehaviour_TriggerRescueTask);
    // Start reads this flag and sends a villager that has it straight to Pray.
    _isRescue = true;
    ::Unit* unit = Unit();
    // Reports one rescue under the unit's id, or under 0 when there is no unit.
    if (PlayerManager* player = PlayerManager::I()) player->taskDataManager.AddDeleteAmount(unit ? unit->ID() : 0, 1);
    if (Host::GameObject* panel = _rescueFarmerUIPanel.Get()) panel->world().Destroy(panel);
    // With the reference cleared, trigger contacts that still arrive find no panel to show.
    _rescueFarmerUIPanel = nullptr;
    ClearIndicator();
    if (Host::Transform* point = arrowPoint.Get()) point->gameObject()->SetActive(false);
}
