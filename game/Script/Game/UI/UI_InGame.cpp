/*
 * Runs the in-game HUD: the task panel, the resource bar, the skill bar, the hand hint and the
 * flying-material particles. Start fills everything through Init and then subscribes the
 * kListeners table, after which named events trigger the redraws. ShowTaskInfo is the hub of the
 * task panel and also steers navigation and the hint. UpdateCostResItem notes a lacking material
 * in _needCostResourceId, which FindNearestActor reads to decide where the preview camera goes.
 * The resource bar keeps its icons in _resourceItems, but their display order lives in the scene's
 * sibling indices, which UpdateResourceVisibility reads back.
 */
#include "game/Script/Game/UI/UI_InGame.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Camera/PreviewCamera.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/NavigationManager.h"
#include "game/Script/Game/Resource/Resource.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/UI/ResourceIcon.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIParticle.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/UI/UI_Task.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/ControlMoveDirection.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Format.h"
#include "host/scene/Instantiate.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "integration/Script/SDK/SDKHandler.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Qor::D;
using TaskType = Brask::GameEnum::TaskType;
using UnitState = Brask::GameEnum::UnitState;
using UnitType = Brask::GameEnum::UnitType;

const Host::TypeRegistration UI_InGame::reflection_ =
    Host::RegisterType<UI_InGame>("UI_InGame")
        .Base<Host::Behaviour>()
        .Field("_costResItems", &UI_InGame::_costResItems)
        .Field("_resourceIconPrefab", &UI_InGame::_resourceIconPrefab)
        .Field("_resourceContainer", &UI_InGame::_resourceContainer)
        .Field("_resourceContainerFather", &UI_InGame::_resourceContainerFather)
        .Field("_toolIcon", &UI_InGame::_toolIcon)
        .Field("_toolTipsParticle", &UI_InGame::_toolTipsParticle)
        .Field("_taskRoot", &UI_InGame::_taskRoot)
        .Field("_taskProgressRoot", &UI_InGame::_taskProgressRoot)
        .Field("_taskResRoot", &UI_InGame::_taskResRoot)
        .Field("_taskToolRoot", &UI_InGame::_taskToolRoot)
        .Field("_weaponRoot", &UI_InGame::_weaponRoot)
        .Field("_taskIcon", &UI_InGame::_taskIcon)
        .Field("_taskTips", &UI_InGame::_taskTips)
        .Field("_taskProgress", &UI_InGame::_taskProgress)
        .Field("_taskProgressText", &UI_InGame::_taskProgressText)
        .Field("_taskToolIcon", &UI_InGame::_taskToolIcon)
        .Field("_taskToolFinishIcon", &UI_InGame::_taskToolFinishIcon)
        .Field("_taskToolLevelText", &UI_InGame::_taskToolLevelText)
        .Field("_ToolLevelText", &UI_InGame::_ToolLevelText)
        .Field("_taskBtn", &UI_InGame::_taskBtn)
        .Field("_taskResBtn", &UI_InGame::_taskResBtn)
        .Field("_taskToolBtn", &UI_InGame::_taskToolBtn)
        .Field("_taskResShowNumMax", &UI_InGame::_taskResShowNumMax)
        .Field("_taskResShowBtn", &UI_InGame::_taskResShowBtn)
        .Field("_weaponLevelText", &UI_InGame::_weaponLevelText)
        .Field("_skillIconList", &UI_InGame::_skillIconList)
        .Field("_skillBarAnimation", &UI_InGame::_skillBarAnimation)
        .Field("_skill1Animation", &UI_InGame::_skill1Animation)
        .Field("_handTipObject", &UI_InGame::_handTipObject)
        .Field("_handTipAnimation", &UI_InGame::_handTipAnimation)
        .Field("_handTipDisplayDuration", &UI_InGame::_handTipDisplayDuration)
        .Field("_athenaHealthBar", &UI_InGame::_athenaHealthBar)
        .Method("FindNearestActor", &UI_InGame::FindNearestActor)
        .Method("ToggleResShowNum", &UI_InGame::ToggleResShowNum)
        .Method("TriggerHandTip", &UI_InGame::TriggerHandTip)
        .Method("StartHandTip", &UI_InGame::StartHandTip)
        .Method("StopHandTip", &UI_InGame::StopHandTip)
        .Method("HideHandTip", &UI_InGame::HideHandTip)
        .Method("ShowAthenaHealthBar", &UI_InGame::ShowAthenaHealthBar)
        .Method("HideAthenaHealthBar", &UI_InGame::HideAthenaHealthBar);

// Start and OnDestroy walk this same table, so each subscription has its matching removal.
// Handlers that take the event data are listed directly; the others go through On<>. The size is
// written out, so a new entry needs it raised, and a size larger than the list would leave entries
// with a null name and handler.
const UI_InGame::Listener UI_InGame::kListeners[11] = {
    {"ShowWorkshopLevelUpRes", &UI_InGame::On<&UI_InGame::ShowWorkshopLevelUpRes>},
    {"ShowTaskCostRes", &UI_InGame::On<&UI_InGame::ShowTaskCostRes>},
    {"ShowTaskProgress", &UI_InGame::On<&UI_InGame::ShowTaskProgress>},
    {"ShowTaskInfo", &UI_InGame::On<&UI_InGame::ShowTaskInfo>},
    {"UpdateToolInfo", &UI_InGame::On<&UI_InGame::UpdateToolInfo>},
    {"UpdateResource", &UI_InGame::UpdateResource},
    {"ShowTips", &UI_InGame::ShowTips},
    {"WeaponLevelUp", &UI_InGame::On<&UI_InGame::WeaponLevelUp>},
    {"ShowSkillAnimation", &UI_InGame::On<&UI_InGame::ShowSkillAnimation>},
    {"ShowSkillBarAnimation", &UI_InGame::On<&UI_InGame::ShowSkillBarAnimation>},
    {"UpdateSkillBar", &UI_InGame::On<&UI_InGame::UpdateSkillBar>},
};

namespace {

// Null without a player manager; callers then treat the store as empty.
ResourceManager* Store() {
    PlayerManager* player = PlayerManager::I();
    return player ? &player->resourceManager : nullptr;
}

// Null both when there is no task chain and when the chain has no current task; callers treat the
// two alike.
ITask* CurrentTask() {
    TaskManger* chain = TaskManger::I();
    return chain ? chain->CurrentTask() : nullptr;
}

Brask::GameData* Tables() {
    return Brask::GameData::I();
}

// Null when the data, the task table or the row is missing, so callers need a single check.
const TaskExcelItem* TaskRow(int taskId) {
    Brask::GameData* data = Tables();
    const auto* table = data ? data->TaskExcelData().get() : nullptr;
    return table ? table->GetTaskExcelItem(taskId) : nullptr;
}

// This and the next two helpers skip references that are unset or whose object is gone, so a
// template may leave out parts of the HUD.
void SetActive(const Host::Ref<Host::GameObject>& object, bool active) {
    if (Host::GameObject* g = object.Get()) g->SetActive(active);
}

void SetText(const Host::Ref<Host::Text>& text, std::string value) {
    if (Host::Text* t = text.Get()) t->SetText(std::move(value));
}

void PlayDefault(const Host::Ref<Host::Animation>& animation) {
    if (Host::Animation* a = animation.Get()) a->Play();
}

// The three (resource, required) pairs of an upgrade row.
template <typename Row>
std::vector<std::pair<int, int>> ResPairs(const Row& row) {
    // The position in the list is the slot index in _costResItems. A pair with a count of 0 is
    // kept, so the slots after it do not shift, and UpdateCostResItem hides its slot.
    return {{row.Res1_ItemID, row.Res1_Num}, {row.Res2_ItemID, row.Res2_Num}, {row.Res3_ItemID, row.Res3_Num}};
}

// The materials a task of `type` asks for, by its row's Task_Param2; none when its table or row
// is missing or the type asks for none.
std::optional<std::vector<std::pair<int, int>>> TaskMaterials(TaskType type, int param2) {
    Brask::GameData* data = Tables();
    if (!data) return std::nullopt;
    switch (type) {
        case TaskType::Upgrade:
            if (const auto& table = data->MCToolExcelData())
                if (const MC_ToolExcelItem* row = table->GetMC_ToolExcelItem(param2)) return ResPairs(*row);
            return std::nullopt;
        case TaskType::WeaponUpgrade:
            if (const auto& table = data->MCWeaponExcelData())
                if (const MC_WeaponExcelItem* row = table->GetMC_WeaponExcelItem(param2)) return ResPairs(*row);
            return std::nullopt;
        // The statue's rows share the building table, offset by a base: a param2 of 2 reads row
        // kStatueRowBase + 2.
        case TaskType::AthenaUpgrade:
            if (const auto& table = data->BuildingExcelData())
                if (const BuildingExcelItem* row = table->GetBuildingExcelItem(UI_InGame::kStatueRowBase + param2))
                    return std::vector<std::pair<int, int>>{{row->Mat1_ItemID, row->Mat1_Num},
                                                            {row->Mat2_ItemID, row->Mat2_Num},
                                                            {row->Mat3_ItemID, row->Mat3_Num}};
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

// Reads the level from the tool of the hero on the map. It gives 0 when the map, the hero, the
// hammer or its tool is missing, so 0 also means no hammer.
int UI_InGame::HeroHammerLevel() {
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    if (!hero || !hero->Hummer()) return 0;
    Tool* tool = hero->HummerTool();
    return tool ? tool->HummerLv() : 0;
}

// ---- lifecycle ----

UI_InGame::UI_InGame() {
    // Published from the constructor, so the icon lookup can be reached before Start has run;
    // OnDestroy withdraws it.
    if (Brask::Domain::Events* events = Brask::Domain::Events::Get()) events->icons.Publish(this, this);
}

void UI_InGame::Start() {
    // Init comes before the subscriptions, so an "UpdateResource" event finds the bar already
    // built and the number of visible icons already set.
    Init();
    if (EventManager* events = EventManager::I()) {
        for (const Listener& l : kListeners) events->StartListening(l.eventName, {this, l.handler});
        subscribed_ = true;
    }
    // Both routines wait 0.1 seconds, so the first task display and "OnEnterGame" come after this
    // method has finished.
    StartCoroutineSafely(DelayedShowTaskInfo());
    StartCoroutineSafely(ShowEnterGameTimeLine());
}

void UI_InGame::OnDisable() {
    StopHandTip();
}

void UI_InGame::OnDestroy() {
    if (Brask::Domain::Events* events = Brask::Domain::Events::Get()) events->icons.Withdraw(this);
    // subscribed_ is set only when Start found an event manager, so a HUD that never subscribed
    // removes nothing.
    if (EventManager* events = EventManager::I(); events && subscribed_)
        for (const Listener& l : kListeners) events->StopListening(l.eventName, {this, l.handler});
    subscribed_ = false;
    // Destroys the icons this HUD created; a reference whose icon is already gone yields null and
    // is skipped.
    for (auto& [id, icon] : _resourceItems)
        if (Host::GameObject* g = icon.Get()) g->world().Destroy(g);
    _resourceItems.clear();
    if (_handTipCoroutine) StopCoroutine(_handTipCoroutine);
    _handTipCoroutine = {};
}

void UI_InGame::Init() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_Init);
    if (Qor::SDKStatistics* statistics = Qor::SDKHandler::Statistics())
        statistics->TraceUserEvent("EnterGameMap", "Init", PlayerManager::GetBaseInfo());
    UpdateToolInfo();
    if (Host::GameObject* root = _taskRoot.Get())
        if (UI_Task* task = root->GetComponent<UI_Task>()) task->ShowTaskTips();
    if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowTaskTips");
    const ResourceManager* store = Store();
    const int kinds = store ? static_cast<int>(store->resources.size()) : 0;
    // Must be set before InitResource, whose visibility pass reads it. Unless the configured
    // maximum is below MIN_RES_SHOW_NUM, the number of store entries caps it: a maximum of 8 with
    // 5 entries gives 5. Entries with an amount of 0 count too.
    _currentResShowNum = _taskResShowNumMax < MIN_RES_SHOW_NUM ? MIN_RES_SHOW_NUM : std::min(_taskResShowNumMax, kinds);
    InitResource();
    UpdateTaskResShowBtnVisibility();
    // The bar's outer container is hidden while there are no icons, so no empty frame shows.
    if (Host::GameObject* father = _resourceContainerFather.Get()) father->SetActive(!_resourceItems.empty());
    ShowSkillBarAnimation();
    UpdateSkillBar();
    WeaponLevelUp();
}

// Refuses to start a routine while the HUD is inactive in the scene. It logs a warning and returns
// an empty handle, which the checks on _handTipCoroutine read as nothing to stop.
Host::RoutineHandle UI_InGame::StartCoroutineSafely(Host::Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        D::Warning("UI_InGame: 协程无法启动，HUD 所在的场景对象未激活");
        return {};
    }
    return StartCoroutine(std::move(routine));
}

Host::Routine UI_InGame::DelayedShowTaskInfo() {
    co_yield Host::WaitForSeconds(0.1f);
    ShowTaskInfo();
}

Host::Routine UI_InGame::ShowEnterGameTimeLine() {
    co_yield Host::WaitForSeconds(0.1f);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("OnEnterGame");
}

void UI_InGame::LogNoneFound(const std::string& line) {
    D::Warning(line);
}

// Returns the zero vector without a hero, so the result alone cannot tell a missing hero from one
// standing at the origin.
Host::Vector3 UI_InGame::HeroPosition() {
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    return hero ? hero->transform()->position() : Host::Vector3{};
}

// ---- the task panel ----

void UI_InGame::ShowTaskInfo() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_ShowTaskInfo);
    ITask* task = CurrentTask();
    NavigationManager* navigation = NavigationManager::I();
    // Without a task, everything that depends on one is shut down: the panel, the navigation and
    // the hand hint with its timer.
    if (!task) {
        SetActive(_taskRoot, false);
        if (navigation) navigation->StopNavigation();
        StopHandTip();
        return;
    }
    if (task->Type() == TaskType::Defend)
        ShowAthenaHealthBar();
    else
        HideAthenaHealthBar();
    SetActive(_taskRoot, true);
    // Cleared here because ShowTaskCostRes returns early for a task without materials. A lacking
    // resource left from the previous task would otherwise still steer FindNearestActor.
    _needCostResourceId = ResourceId::None;
    // The expand button is offered only when there are more icons than the configured maximum.
    SetActive(_taskResShowBtn, static_cast<int>(_resourceItems.size()) > _taskResShowNumMax);
    const TaskExcelItem* row = TaskRow(task->Id());
    SetText(_taskTips, row ? row->TaskText : std::string());
    SetActive(_taskProgressRoot, row && row->Progress_Mark == 1);
    if (Host::Image* icon = _taskIcon.Get()) icon->SetSprite(GameUtil::LoadIconSprite(row ? row->Task_Icon : ""));
    ShowTaskProgress();
    ShowTaskCostRes();
    ShowWorkshopLevelUpRes();
    // Does nothing when the id is unchanged, so redrawing the same task does not restart its hint.
    ControlHandTip(task->Id());
    // The guide leads to a NavPoint unit that carries the task's actor id. Other units with the
    // same id are passed over, and when no such point exists the navigation is stopped, so the
    // previous task's route does not linger.
    const int actorId = task->ActorId();
    Host::GameObject* point =
        GetNearestObject<Unit>([actorId](Unit* u) { return u->ID() == actorId && u->unitType == UnitType::NavPoint; });
    if (!navigation) return;
    if (point)
        navigation->StartNavigation(point);
    else
        navigation->StopNavigation();
}

// A progress of 3 with a target of 4 fills the bar to 0.75 and shows "3/4". Without a task the
// last values stay.
void UI_InGame::ShowTaskProgress() {
    ITask* task = CurrentTask();
    if (!task) return;
    const float progress = task->Progress();
    const float target = task->ProgressTarget();
    // A target of 0 would make the bar's fill undefined; it shows empty.
    if (Host::Image* bar = _taskProgress.Get()) bar->SetFillAmount(target != 0 ? progress / target : 0.0f);
    SetText(_taskProgressText, Host::Format("{0}/{1}", progress, target));
}

void UI_InGame::ShowTaskCostRes() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_ShowTaskCostRes);
    ITask* task = CurrentTask();
    Host::GameObject* resRoot = _taskResRoot.Get();
    // A hidden material panel is not updated, and _needCostResourceId keeps its value.
    if (!task || !resRoot || !resRoot->activeSelf()) return;
    const TaskExcelItem* row = TaskRow(task->Id());
    // A missing row yields a parameter of 0, which is then looked up like any other id.
    const auto materials = TaskMaterials(task->Type(), row ? row->Task_Param2 : 0);
    // A task type without materials, or a missing table row, leaves the slots as they were drawn.
    if (!materials) return;
    // Every slot is drawn again, so what is lacking is found afresh: a material delivered since
    // the task was shown no longer drives the task button's preview.
    _needCostResourceId = ResourceId::None;
    for (std::size_t i = 0; i < materials->size(); ++i)
        UpdateCostResItem(static_cast<int>(i), static_cast<ResourceId>((*materials)[i].first), (*materials)[i].second);
}

// Draws one material slot. With 10 required and 4 stored, the number shows and the resource is
// noted as lacking; with 12 stored, the finish mark replaces the number. For a committed task with
// 4 stored, the mark shows but the resource is still noted.
void UI_InGame::UpdateCostResItem(int index, ResourceId resourceId, int required) {
    // An index beyond the slots is ignored, so the template may have fewer slots than a row has
    // materials.
    if (index < 0 || index >= static_cast<int>(_costResItems.size())) return;
    Host::GameObject* slot = _costResItems[static_cast<std::size_t>(index)].Get();
    if (!slot) return;
    slot->SetActive(required != 0);
    ResourceIcon* icon = slot->GetComponent<ResourceIcon>();
    if (!icon) return;
    ResourceManager* store = Store();
    const Resource* stored = store ? store->GetResourceById(resourceId) : nullptr;
    // A resource the store does not know counts as 0 held.
    const int have = stored ? stored->amount : 0;
    SetText(icon->numText, std::to_string(required));
    if (Host::Image* image = icon->icon.Get())
        image->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(resourceId)));
    ITask* task = CurrentTask();
    // A committed upgrade was paid already: its materials count as delivered whatever the store
    // holds now, yet the last one lacking still names what the task button previews.
    // A slot that asks for nothing is never lacking, even below a store gone negative.
    const bool lacking = required != 0 && have < required;
    const bool delivered = !lacking || (task && task->IsCommit());
    SetActive(icon->finishIcon, delivered);
    if (Host::Text* text = icon->numText.Get()) text->gameObject()->SetActive(!delivered);
    if (lacking) _needCostResourceId = resourceId;
}

void UI_InGame::ShowWorkshopLevelUpRes() {
    ITask* task = CurrentTask();
    // Without a task there is no actor to compare with: the sub-panel stays as it is.
    if (!task) return;
    // Compares the hero's hammer with the level the task's actor demands: hammer 2 against a
    // demand of 3 hides the finish mark, 3 against 3 shows it. Without the actor table the demand
    // stays 0 and any level from 0 up passes.
    const int level = HeroHammerLevel();
    if (Host::Image* icon = _taskToolIcon.Get()) icon->SetSprite(GameUtil::LoadToolSprite(level));
    int needed = 0;
    if (Brask::GameData* data = Tables())
        if (const auto& table = data->ResActorExcelData()) needed = table->GetLevel(task->ActorId());
    SetActive(_taskToolFinishIcon, level >= needed);
    const std::string text = Host::Format("Lv.{0}", level);
    SetText(_taskToolLevelText, text);
    SetText(_ToolLevelText, text);
}

// ---- levels, tool and skills ----

void UI_InGame::UpdateToolInfo() {
    if (Host::Image* icon = _toolIcon.Get()) icon->SetSprite(GameUtil::LoadToolSprite(HeroHammerLevel()));
}

// Only redraws the label from the player's current weapon level; the level itself is not changed
// here. Without a player manager it reads "Lv.0".
void UI_InGame::WeaponLevelUp() {
    PlayerManager* player = PlayerManager::I();
    SetText(_weaponLevelText, Host::Format("Lv.{0}", player ? player->WeaponLv() : 0));
}

void UI_InGame::ShowSkillBarAnimation() {
    PlayerManager* player = PlayerManager::I();
    // At level 1 or below the icons are left as they are, not hidden.
    if (!player || player->AthenaLevel() <= 1) return;
    for (const auto& icon : _skillIconList) SetActive(icon, true);
    PlayDefault(_skillBarAnimation);
}

void UI_InGame::ShowSkillAnimation() {
    PlayerManager* player = PlayerManager::I();
    if (player && player->AthenaLevel() > 1) PlayDefault(_skill1Animation);
}

void UI_InGame::UpdateSkillBar() {
    Brask::SkillManager* skills = Brask::SkillManager::I();
    if (!skills) return;
    for (const auto& [id, state] : skills->SkillStates()) {
        // Skill ids start at 1 and the icon list at 0, so id 1 uses entry 0. Ids outside the list
        // are skipped, which keeps the index below in range.
        if (id < 1 || id > static_cast<int>(_skillIconList.size())) continue;
        Host::GameObject* icon = _skillIconList[static_cast<std::size_t>(id - 1)].Get();
        if (!icon) continue;
        const bool locked = skills->GetSkillState(id) == Brask::GameEnum::SkillState::Locked;
        // The lock mark and the picture are found by child name, so renaming "LockMark" or
        // "SkillIcon" in the template silently ends their updates.
        if (Host::Transform* mark = icon->transform()->Find("LockMark")) mark->gameObject()->SetActive(locked);
        if (Host::Transform* image = icon->transform()->Find("SkillIcon"))
            if (auto* graphic = image->gameObject()->GetComponent<Host::Image>())
                graphic->SetColor(locked ? Host::Color{0.5f, 0.5f, 0.5f, 1} : Host::Color{1, 1, 1, 1});
    }
}

// ---- material flight ----

void UI_InGame::ShowTips(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_ShowTips, data);
    // These keys must match the sender's letter for letter, including "targerTrans" below as it is
    // spelled.
    auto* ownTrans = data->GetParameter<Host::Transform*>("ownTrans");
    const auto res = data->GetParameter<Resource>("res");
    auto* targetTrans = data->GetParameter<Host::Transform*>("targerTrans");
    const auto callFun = data->GetParameter<std::function<void(Host::GameObject*)>>("callFun");
    UIParticle* emitter = _toolTipsParticle.Get();
    if (!emitter) return;
    Host::InstantiateOptions options;
    if (UIManager* ui = UIManager::I())
        if (Host::Canvas* canvas = ui->Canvas()) options.parent = canvas->transform();
    // Each flight gets its own copy of the emitter, so several can run at once while the template
    // keeps its own settings. The copy goes under the UI canvas when there is one.
    Host::GameObject* copy = Host::Instantiate(emitter->gameObject(), options);
    if (!copy) return;
    UIParticle* particle = copy->GetComponent<UIParticle>();
    if (!particle) {
        // A copy without the particle component is of no use and would stay under the canvas, so
        // it is removed at once.
        copy->world().Destroy(copy);
        return;
    }
    particle->sprite = GameUtil::LoadResourceSprite(static_cast<int>(res.resourceId));
    particle->attractorTarget = targetTrans;
    // The amount sets the emission rate, so a larger delivery gives a denser flight.
    particle->rateOverLifetime = static_cast<float>(res.amount);
    particle->Play();
    if (ownTrans) copy->transform()->SetPosition(ownTrans->position());
    // The caller's function is handed to the particle as its first-arrival callback and is not
    // called here.
    particle->SetFirstParticleFinished(callFun);
}

// ---- hand hint ----

void UI_InGame::ControlHandTip(int taskId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_ControlHandTip, taskId);
    // ShowTaskInfo can run many times for one task. Without this check each redraw would stop the
    // hint and start its timer over.
    if (taskId == _currentTaskId) return;
    _currentTaskId = taskId;
    // Ends the previous task's hint and timer before the new row is read, so they stop even when
    // that row is missing.
    StopHandTip();
    const TaskExcelItem* row = TaskRow(taskId);
    if (!row) return;
    // The two settings are independent. Start_HandTip of 1 shows the hint at once, and a positive
    // TaskTip_Time repeats it: with 1 and 10 it shows now and again every 10 seconds, while with 0
    // and 10 it first shows after 10.
    if (row->Start_HandTip == 1) StartHandTip();
    if (row->TaskTip_Time > 0) StartHandTipTimer(static_cast<float>(row->TaskTip_Time));
}

void UI_InGame::StartHandTip() {
    if (!_handTipObject || !_handTipAnimation || !gameObject()->activeSelf()) return;
    TriggerHandTip();
}

void UI_InGame::TriggerHandTip() {
    Host::GameObject* hint = _handTipObject.Get();
    Host::Animation* animation = _handTipAnimation.Get();
    if (!hint || !animation) return;
    hint->SetActive(true);
    animation->Play();
    // The delay is the configured display duration; the routine hides the hint when it has passed.
    StartCoroutineSafely(AutoHideHandTipAfterDelay(_handTipDisplayDuration));
}

Host::Routine UI_InGame::AutoHideHandTipAfterDelay(float delay) {
    co_yield Host::WaitForSeconds(delay);
    ITask* task = CurrentTask();
    // Hides the hint only if the current task is still the one ControlHandTip last recorded,
    // because a change of task has its own hide through StopHandTip.
    if (task && task->Id() == _currentTaskId) SetActive(_handTipObject, false);
}

void UI_InGame::StartHandTipTimer(float interval) {
    if (!gameObject()->activeSelf()) return;
    // Stops the former timer first, so _handTipCoroutine refers to the one running timer and
    // StopHandTip can end it.
    if (_handTipCoroutine) StopCoroutine(_handTipCoroutine);
    _handTipCoroutine = StartCoroutineSafely(HandTipTimerCoroutine(interval));
}

// Waits before the first hint, so the timer alone shows nothing until a full interval has passed.
// It ends itself once the current task no longer matches; while the HUD's own object is inactive
// it skips the hint but keeps counting.
Host::Routine UI_InGame::HandTipTimerCoroutine(float interval) {
    for (;;) {
        co_yield Host::WaitForSeconds(interval);
        ITask* task = CurrentTask();
        if (!task || task->Id() != _currentTaskId) co_return;
        if (gameObject()->activeSelf()) StartHandTip();
    }
}

void UI_InGame::StopHandTip() {
    Host::GameObject* hint = _handTipObject.Get();
    if (!hint) return;
    hint->SetActive(false);
    if (_handTipCoroutine) StopCoroutine(_handTipCoroutine);
    // Emptied after stopping, so a later call does not stop the same routine again.
    _handTipCoroutine = {};
}

// Hides the hint but leaves its timer running, so it can return at the next interval; StopHandTip
// ends both.
void UI_InGame::HideHandTip() {
    SetActive(_handTipObject, false);
}

void UI_InGame::ShowAthenaHealthBar() {
    SetActive(_athenaHealthBar, true);
}

void UI_InGame::HideAthenaHealthBar() {
    SetActive(_athenaHealthBar, false);
}

// ---- what the task needs ----

void UI_InGame::FindNearestActor() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_FindNearestActor);
    HideHandTip();
    Host::GameObject* target = nullptr;
    ITask* task = CurrentTask();
    if (_needCostResourceId != ResourceId::None) {
        Brask::GameData* data = Tables();
        const auto* items = data ? data->ItemExcelData().get() : nullptr;
        // The workshop's id comes from the navigation target of the copper item's row, or is 0
        // without the item table.
        const int workshopId = items ? items->GetNav_Target(kCopperItemRow) : 0;
        // Copper is traced to the workshop unit that makes it, while other materials are sought
        // among the resource nodes on the map.
        if (_needCostResourceId == ResourceId::Copper) {
            MapManager* map = MapManager::I();
            Unit* workshop = map ? map->GetUnitById(workshopId, UnitType::Object, UnitSearchStrategy::Smart) : nullptr;
            if (workshop)
                target = workshop->gameObject();
            else
                D::Warning("[UI_InGame] No workshop with actor id " + std::to_string(workshopId) + " makes copper");
        } else {
            const ResourceId lacking = _needCostResourceId;
            const auto* actors = data ? data->ResActorExcelData().get() : nullptr;
            PlayerManager* player = PlayerManager::I();
            const int hammer = player ? player->HummerLv() : 0;
            // A node counts only if it yields the lacking material and the hammer is good enough
            // for it: with hammer 2 a level 3 node is passed over even when it is the nearest. A
            // node without a level entry source, such as a missing table, counts as level 0.
            target = GetNearestObject<ResourceBehavicour>([lacking, actors, hammer](ResourceBehavicour* node) {
                const Unit* unit = node->Unit();
                const int level = actors && unit ? actors->GetLevel(unit->ID()) : 0;
                return node->ResourceId() == lacking && level <= hammer;
            });
        }
    } else if (task) {
        const int actorId = task->ActorId();
        // A rescue task accepts only a unit with the right id that is currently in the BeAttack
        // state; other tasks accept any unit with that id.
        const bool rescue = task->Type() == TaskType::Rescue;
        target = GetNearestObject<Unit>([actorId, rescue](Unit* u) {
            if (u->ID() != actorId) return false;
            if (!rescue) return true;
            const ::Behaviour* behaviour = u->Behaviour();
            return behaviour && behaviour->CurrentState() == UnitState::BeAttack;
        });
    }
    if (target) PreviewCameraFocus(target->transform()->position());
}

// Blocks the task buttons and the hero's movement while the camera is away and restores both when
// it finishes.
void UI_InGame::PreviewCameraFocus(Host::Vector3 position) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_PreviewCameraFocus, position);
    // The callbacks run later and may outlive the HUD, so they hold a reference that yields null
    // once it is gone. The hero is looked up anew on each call, so movement can be restored even
    // when the HUD no longer exists.
    Host::Ref<UI_InGame> self(this);
    auto enable = [self](bool on) {
        if (UI_InGame* hud = self.Get()) hud->SetTaskButtonsInteractable(on);
        MapManager* map = MapManager::I();
        if (PlayerBehaviour* hero = map ? map->player.Get() : nullptr)
            if (auto* control = hero->gameObject()->GetComponent<ControlMoveDirection>()) control->SetIsActive(on);
    };
    PreviewCamera::FocusOptions options;
    options.onStart = [enable] { enable(false); };
    options.onFinished = [enable] { enable(true); };
    PreviewCamera::Focus(position, kPreviewFreezeTime, std::move(options));
}

void UI_InGame::SetTaskButtonsInteractable(bool on) {
    for (const Host::Ref<Host::Button>* button : {&_taskBtn, &_taskResBtn, &_taskToolBtn})
        if (Host::Button* b = button->Get()) b->SetInteractable(on);
}

// ---- the resource bar ----

Host::Transform* UI_InGame::GetResourceIconTransform(ResourceId resourceId) const {
    BRASK_PATCH_HOOK(PatchNo::UI_InGame_GetResourceIconTransform, Host::Transform*, resourceId);
    // Falls back to the bar's container when the resource has no icon, so a flight still has
    // somewhere to go. The result is null only if the container is missing as well.
    if (const auto it = _resourceItems.find(resourceId); it != _resourceItems.end())
        if (Host::GameObject* icon = it->second.Get()) return icon->transform();
    return _resourceContainer.Get();
}

void UI_InGame::InitResource() {
    // Removes earlier icons first, so the bar can be rebuilt without duplicates.
    for (auto& [id, icon] : _resourceItems)
        if (Host::GameObject* g = icon.Get()) g->world().Destroy(g);
    _resourceItems.clear();
    if (ResourceManager* store = Store()) {
        std::vector<Resource> shown;
        for (const Resource& r : store->resources)
            if (r.amount > 0) shown.push_back(r);
        // Higher ids come first: stored ids 1, 3 and 2 are created as 3, 2, 1.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Resource& a, const Resource& b) { return a.resourceId > b.resourceId; });
        for (const Resource& r : shown) CreateResourceIcon(r.resourceId, r.amount);
    }
    UpdateResourceVisibility();
}

void UI_InGame::CreateResourceIcon(ResourceId id, int amount) {
    Host::Transform* container = _resourceContainer.Get();
    if (!_resourceIconPrefab || !container) return;
    Host::InstantiateOptions options;
    options.parent = container;
    Host::GameObject* copy = Host::Instantiate(*_resourceIconPrefab, options);
    if (!copy) return;
    // Replaces an icon already held for this id, so there is at most one per resource. The old one
    // is removed only after the new copy exists, so a failed copy keeps the old icon.
    if (const auto it = _resourceItems.find(id); it != _resourceItems.end())
        if (Host::GameObject* former = it->second.Get()) former->world().Destroy(former);
    _resourceItems[id] = copy;
    if (ResourceIcon* icon = copy->GetComponent<ResourceIcon>()) {
        if (Host::Image* image = icon->icon.Get()) image->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(id)));
        if (Host::Text* text = icon->numText.Get()) text->SetText(std::to_string(amount));
    }
}

void UI_InGame::UpdateResourceAmount(ResourceId id, int amount) {
    const auto it = _resourceItems.find(id);
    // An entry can remain while its icon object is gone, so both are checked.
    if (it == _resourceItems.end() || !it->second) return;
    if (ResourceIcon* icon = it->second->GetComponent<ResourceIcon>())
        if (Host::Text* text = icon->numText.Get()) text->SetText(std::to_string(amount));
}

void UI_InGame::RemoveResourceIcon(ResourceId id) {
    const auto it = _resourceItems.find(id);
    if (it == _resourceItems.end()) return;
    if (Host::GameObject* g = it->second.Get()) g->world().Destroy(g);
    // The entry must go along with the object, because the count of entries decides whether the
    // bar and its expand button are shown.
    _resourceItems.erase(it);
}

// The event's amount only chooses the branch; the number shown comes from the store. An amount of
// -5 with 7 left redraws 7, and with 0 left removes the icon. An amount of 3 for a resource
// without an icon creates one and moves it to the front.
void UI_InGame::UpdateResource(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_InGame_UpdateResource, data);
    const auto id = data->GetParameter<ResourceId>("resourceId");
    const int amount = data->GetParameter<int>("amount");
    ResourceManager* store = Store();
    const Resource* entry = store ? store->GetResourceById(id) : nullptr;
    // A resource the store does not know changes nothing on the bar.
    if (!entry) return;
    if (amount < 1) {
        if (entry->amount > 0)
            UpdateResourceAmount(id, entry->amount);
        else
            RemoveResourceIcon(id);
        SortRemainingResources();
    } else {
        if (_resourceItems.count(id))
            UpdateResourceAmount(id, entry->amount);
        else
            CreateResourceIcon(id, entry->amount);
        SortResourcesWithPriority(id);
    }
    if (Host::GameObject* father = _resourceContainerFather.Get()) father->SetActive(!_resourceItems.empty());
    UpdateTaskResShowBtnVisibility();
    // Runs again after the container's active state is settled, so the layout is rebuilt for what
    // is now visible.
    UpdateResourceVisibility();
}

void UI_InGame::ApplyOrder(std::vector<ResourceId> ids) {
    // Expects ids that are keys of _resourceItems, as both sort methods pass: the [] lookup would
    // insert an empty entry for an unknown one.
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (Host::GameObject* g = _resourceItems[ids[i]].Get()) g->transform()->SetSiblingIndex(static_cast<int>(i));
    UpdateResourceVisibility();
}

// Puts the given resource first and the rest in reverse map order: with icons 1, 2 and 3 and a
// priority of 2, the order is 2, 3, 1.
void UI_InGame::SortResourcesWithPriority(ResourceId first) {
    std::vector<ResourceId> ids;
    if (_resourceItems.count(first)) ids.push_back(first);
    for (auto it = _resourceItems.rbegin(); it != _resourceItems.rend(); ++it)
        if (it->first != first) ids.push_back(it->first);
    ApplyOrder(std::move(ids));
}

// Uses reverse map order alone, so a resource moved to the front by an earlier gain returns to its
// regular place.
void UI_InGame::SortRemainingResources() {
    std::vector<ResourceId> ids;
    for (auto it = _resourceItems.rbegin(); it != _resourceItems.rend(); ++it) ids.push_back(it->first);
    ApplyOrder(std::move(ids));
}

// Rebuilds the display order from the sibling indices, since the map knows only key order. A
// missing icon counts as index 0, and the stable sort keeps map order among equal indices.
std::vector<UI_InGame::ResourceId> UI_InGame::ResourceOrder() const {
    std::vector<std::pair<int, ResourceId>> placed;
    for (const auto& [id, icon] : _resourceItems)
        placed.emplace_back(icon ? icon->transform()->GetSiblingIndex() : 0, id);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ResourceId> ids;
    ids.reserve(placed.size());
    for (const auto& p : placed) ids.push_back(p.second);
    return ids;
}

void UI_InGame::UpdateResourceVisibility() {
    if (_resourceItems.empty()) return;
    const std::vector<ResourceId> ids = ResourceOrder();
    // Keeps the first _currentResShowNum icons in display order active. With 3 allowed and 5
    // icons, positions 0 to 2 show and the other two are hidden, though they stay in the map.
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (Host::GameObject* g = _resourceItems[ids[i]].Get()) g->SetActive(static_cast<int>(i) < _currentResShowNum);
    // The layout is rebuilt at once, after the icons were switched, so the bar takes its new size
    // without waiting for a later layout pass.
    if (Host::GameObject* father = _resourceContainerFather.Get())
        if (auto* rect = dynamic_cast<Host::RectTransform*>(father->transform()))
            Host::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void UI_InGame::ToggleResShowNum() {
    const int count = static_cast<int>(_resourceItems.size());
    // With no more icons than the minimum there is nothing to fold away.
    if (count <= MIN_RES_SHOW_NUM) return;
    // Switches between the minimum and all icons. Any other value, such as the one Init set, folds
    // to the minimum first; the next press then takes the icon count at that moment.
    _currentResShowNum = _currentResShowNum == MIN_RES_SHOW_NUM ? count : MIN_RES_SHOW_NUM;
    UpdateResourceVisibility();
}
