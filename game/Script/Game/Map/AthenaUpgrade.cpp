/*
 * Runs the statue's trigger zone: each physics step decides whether the collider is on, the player
 * entering asks for a view, and leaving dismisses it. The level change itself arrives later as an
 * event, handled in OnAthenaLevelUpEnd, which raises the player's level and then refreshes
 * everything derived from it. Start registers the event handlers and brings the models and
 * workshops in line with the current level; OnDestroy must remove the same handlers.
 */
#include "game/Script/Game/Map/AthenaUpgrade.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/MapZoneView.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Util/GameUtil.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using TaskType = Brask::GameEnum::TaskType;
using UnitState = Brask::GameEnum::UnitState;

// _maxAthenaLevel is registered as private; whatever value it is given, Start overwrites it from
// the building table.
const Host::TypeRegistration AthenaUpgrade::reflection_ =
    Host::RegisterType<AthenaUpgrade>("AthenaUpgrade")
        .Base<Host::Behaviour>()
        .Field("_athenaUpGradeProgressUI", &AthenaUpgrade::_athenaUpGradeProgressUI)
        .Field("_offsetVector", &AthenaUpgrade::_offsetVector)
        .Field("_collider", &AthenaUpgrade::_collider)
        .Field("_athenaList", &AthenaUpgrade::_athenaList)
        .Field("_particleSystem", &AthenaUpgrade::_particleSystem)
        .Field("_outlineFrame", &AthenaUpgrade::_outlineFrame)
        .Field("_outlineRenderer", &AthenaUpgrade::_outlineRenderer)
        .Field("_maxAthenaLevel", &AthenaUpgrade::_maxAthenaLevel, Host::Visibility::Private);

// Without a PlayerManager the level reads as 0, the same as a statue not yet repaired, so the
// model of level 0 shows and the workshops stay hidden.
int AthenaUpgrade::AthenaLevel() const {
    const PlayerManager* player = PlayerManager::I();
    return player ? player->AthenaLevel() : 0;
}

void AthenaUpgrade::Start() {
    _unit = GetComponent<Unit>();
    CheckUpgradeCondition();
    if (EventManager* events = EventManager::I()) {
        // Each pair of event name and handler must match the one removed in OnDestroy, or the
        // event manager would keep a handler to a destroyed object.
        events->StartListening("AthenaLevelUpEnd", {this, &AthenaUpgrade::OnAthenaLevelUpEnd});
        events->StartListening("ShowAthenaLevelUpCountDown", {this, &AthenaUpgrade::OnShowAthenaLevelUpCountDown});
    }
    _maxAthenaLevel = GameUtil::GetMaxAthenaLevelFromBuildingTable();
    ShowAthena();
    ShowWorkShop();
    _frame.Initialize(this, _outlineFrame.Get(), _outlineRenderer.Get());
}

void AthenaUpgrade::OnDestroy() {
    // The manager may already be gone when the scene is torn down, hence the check.
    if (EventManager* events = EventManager::I()) {
        events->StopListening("AthenaLevelUpEnd", {this, &AthenaUpgrade::OnAthenaLevelUpEnd});
        events->StopListening("ShowAthenaLevelUpCountDown", {this, &AthenaUpgrade::OnShowAthenaLevelUpCountDown});
    }
    _frame.Release();
}

void AthenaUpgrade::FixedUpdate() {
    CheckUpgradeCondition();
}

void AthenaUpgrade::CheckUpgradeCondition() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaUpgrade_CheckUpgradeCondition);
    const TaskManger* chain = TaskManger::I();
    const ITask* task = chain ? chain->CurrentTask() : nullptr;
    // The comparison is strict: task 20 keeps the zone closed and task 21 opens it. A finished
    // chain opens it even when there is no current task.
    const bool open = (chain && chain->IsFinish()) || (task && task->Id() > TaskIdThreshold);
    const AthenaBehaviour* statue = GetComponent<AthenaBehaviour>();
    // An object without the behaviour counts as not defending.
    const bool defending = statue && statue->CurrentState() == UnitState::AthenaDefend;
    if (Host::Collider* collider = _collider.Get()) collider->SetEnabled(open && !defending);
}

void AthenaUpgrade::OnTriggerEnter(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaUpgrade_OnTriggerEnter);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    const TaskManger* chain = TaskManger::I();
    const ITask* task = chain ? chain->CurrentTask() : nullptr;
    // Only the view depends on the task type. For any other task, or none, the player still gets
    // the frame's enter effect below.
    if (task && Brask::Domain::ScreenFacts() &&
        (task->Type() == TaskType::AthenaUpgrade || task->Type() == TaskType::Repair)) {
        const int level = AthenaLevel();
        if (level == 0) {
            Brask::Domain::ViewRequest request{.name = "AthenaFix", .owner = gameObject()};
            _athenaUI = Brask::Domain::AskForView(request);
        } else if (level < GameUtil::GetMaxAthenaLevelFromBuildingTable()) {
            Brask::Domain::ViewRequest request{.name = "AthenaUpGrade", .level = level};
            _athenaUI = Brask::Domain::AskForView(request);
        }
    }
    _frame.PlayEnter();
}

void AthenaUpgrade::OnTriggerExit(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaUpgrade_OnTriggerExit);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    // Dismiss first, then clear: the reference is the only handle this class has on the view.
    Brask::Domain::DismissView(_athenaUI.Get());
    _athenaUI = nullptr;
    _frame.PlayExit();
}

void AthenaUpgrade::OnAthenaLevelUpEnd(EventData* /*data*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaUpgrade_OnAthenaLevelUpEnd);
    PlayerManager* player = PlayerManager::I();
    if (!player) return;
    const int level = player->AthenaLevel() + 1;
    // Must come before the refresh steps below, since ShowWorkShop and ShowAthena read the level
    // back from the player rather than taking it as an argument.
    player->SetAthenaLevel(level);
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("ui_levelup3");
    if (AthenaBehaviour* statue = GetComponent<AthenaBehaviour>()) statue->LoadAthenaStats();
    EventManager* events = EventManager::I();
    if (events) {
        events->TriggerEvent("OnAthenaStatueUpgraded");
        // The animation fires only on the step from 1 to 2, while the skill bar update is sent at
        // every level.
        if (level == SkillBarLevel) events->TriggerEvent("ShowSkillBarAnimation");
        events->TriggerEvent("UpdateSkillBar");
    }
    ShowWorkShop();
    // Sent on every level gained, not just the first repair, and skipped if the statue's unit is
    // gone.
    if (const Unit* unit = _unit.Get()) player->taskDataManager.Trigger(static_cast<int>(TaskType::Repair), unit->ID());
    Qor::D::Log("雅典娜升级完成，当前等级: {0}", level);
    // The step from 0 to 1 is the repair and gets no result view; the first one appears on
    // reaching level 2.
    if (level > 1) {
        Brask::Domain::ViewRequest request{.name = "AthenaUpgradeSucess", .level = level};
        Brask::Domain::AskForView(request);
    }
    ShowAthena();
    if (Host::ParticleSystem* effect = _particleSystem.Get()) {
        // The effect's object may be inactive in the scene, so it is switched on before playing.
        effect->gameObject()->SetActive(true);
        effect->Play();
    }
}

void AthenaUpgrade::OnShowAthenaLevelUpCountDown(EventData* data) {
    if (Host::GameObject* progress = _athenaUpGradeProgressUI.Get()) progress->SetActive(true);
    // The time is read, as the event promises one, and not used further.
    const EventData none;
    (void)(data ? *data : none).GetParameter<float>("time");
}

void AthenaUpgrade::ShowAthena() {
    // Exactly the element whose index equals the level is shown. At level 1 of a three-element
    // list, elements 0 and 2 are hidden. A level past the end hides them all, so the list needs a
    // model for each level that can be reached.
    const int level = AthenaLevel();
    for (std::size_t i = 0; i < _athenaList.size(); ++i)
        if (Host::GameObject* model = _athenaList[i].Get()) model->SetActive(static_cast<int>(i) == level);
}

void AthenaUpgrade::ShowWorkShop() {
    MapManager* map = MapManager::I();
    if (!map) return;
    // Hides as well as shows, so calling it at Start also corrects the workshops' state from the
    // scene. Ids not found on the map are skipped.
    const bool shown = AthenaLevel() > 0;
    for (const int id : WorkshopIds)
        if (Unit* workshop = map->GetUnitById(id, Unit::UnitType::Object, UnitSearchStrategy::Smart))
            workshop->gameObject()->SetActive(shown);
}

void AthenaUpgrade::Update() {
    // Placed again every frame from the statue's position and the offset, so the progress display
    // follows if the statue or the view moves.
    MapZoneView::Place(_athenaUpGradeProgressUI.Get(), transform()->position(), _offsetVector);
}
