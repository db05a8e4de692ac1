/*
 * Shows what the next tool or weapon level costs and, when the player confirms, takes the
 * materials and starts a countdown. Init rebuilds the whole view for one workshop type: it reads
 * the player's level, collects the requirements of the next one, creates a row for each material
 * and sets the button. LevelUp relies on the type, level and requirements that Init left behind.
 * It does not raise the level itself but sends the time, actor and type with
 * "ShowLevelUpCountDown" and closes the view.
 */
#include "game/Script/Game/UI/UI_WorkshopLevelUp.h"

#include <optional>
#include <string>
#include <utility>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Task/TaskManger.h"
#include "game/Script/Game/UI/HandTip.h"
#include "game/Script/Game/UI/ResourceIcon.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Format.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"

using Kind = Brask::GameEnum::WorkshopType;

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_WorkshopLevelUp::reflection_ =
    Host::RegisterType<UI_WorkshopLevelUp>("UI_WorkshopLevelUp")
        .Base<Host::Behaviour>()
        .Field("_workshopIcon", &UI_WorkshopLevelUp::_workshopIcon)
        .Field("_tipsText", &UI_WorkshopLevelUp::_tipsText)
        .Field("_levelUpBtn", &UI_WorkshopLevelUp::_levelUpBtn)
        .Field("_resListRoot", &UI_WorkshopLevelUp::_resListRoot)
        .Field("_resItemPrefab", &UI_WorkshopLevelUp::_resItemPrefab)
        .Field("_levelUpLimitText", &UI_WorkshopLevelUp::_levelUpLimitText)
        .Field("_handTip", &UI_WorkshopLevelUp::_handTip)
        .Method("LevelUp", &UI_WorkshopLevelUp::LevelUp);

namespace {

// A resource without an entry, or a missing player manager, counts as 0 stored.
int Stored(Brask::GameEnum::ResourceId id) {
    PlayerManager* player = PlayerManager::I();
    const Resource* entry = player ? player->resourceManager.GetResourceById(id) : nullptr;
    return entry ? entry->amount : 0;
}

// An unknown key gives an empty text, so the callers need no check of their own.
std::string Text(std::string_view key) {
    return GameUtil::GetLanguageByKey(key).value_or("");
}

}  // namespace

// Picks the table by workshop type and returns the row for that level. Null means no game data, no
// table, no such row or a type other than Tool and Weapon, so callers must check the result.
const UpgradeLevelExcelItem* UI_WorkshopLevelUp::LevelRow(int type, int level) {
    Brask::GameData* data = Brask::GameData::I();
    if (!data) return nullptr;
    if (type == static_cast<int>(Kind::Tool))
        return data->MCToolExcelData() ? data->MCToolExcelData()->GetMC_ToolExcelItem(level) : nullptr;
    if (type == static_cast<int>(Kind::Weapon))
        return data->MCWeaponExcelData() ? data->MCWeaponExcelData()->GetMC_WeaponExcelItem(level) : nullptr;
    return nullptr;
}

// Uses find, not the index operator, so asking for an unknown resource does not add an empty
// entry.
Host::GameObject* UI_WorkshopLevelUp::Row(ResourceId id) const {
    auto it = _resourceDictionary.find(id);
    return it == _resourceDictionary.end() ? nullptr : it->second.Get();
}

// Without a player manager, or for another workshop type, the answer is false: the maximum counts
// as not reached.
bool UI_WorkshopLevelUp::IsMaxLevel() const {
    PlayerManager* player = PlayerManager::I();
    if (!player) return false;
    if (_workshopType == static_cast<int>(Kind::Weapon)) return player->IsWeaponLvMax();
    if (_workshopType == static_cast<int>(Kind::Tool)) return player->IsHummerLvMax();
    return false;
}

// Tests the maximum, the running time and each material, where holding exactly the required amount
// is enough. The statue limit is not part of it; Init applies that by hiding the button.
bool UI_WorkshopLevelUp::CanLevelUp() const {
    if (IsMaxLevel() || _levelUpTime > 0) return false;
    for (const ResourceRequirement& r : _resourceRequirements)
        if (Stored(r.resourceId) < r.requiredAmount) return false;
    return true;
}

void UI_WorkshopLevelUp::Init(Host::Ref<::Unit> unit, int workshopType) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_WorkshopLevelUp_Init, unit, workshopType);
    _unit = std::move(unit);
    _workshopType = workshopType;
    PlayerManager* player = PlayerManager::I();
    int current = 0;
    if (player && workshopType == static_cast<int>(Kind::Weapon)) current = player->WeaponLv();
    if (player && workshopType == static_cast<int>(Kind::Tool)) current = player->HummerLv();
    // From here on _currentLevel is the level being bought, not the one the player has. At tool
    // level 3 it is 4, and the icon, the costs and the tip all use 4.
    _currentLevel = current + 1;

    // The rows are objects in the scene, so they are destroyed before their references are
    // dropped; otherwise a second Init would leave the old rows beside the new ones.
    for (auto& [id, row] : _resourceDictionary)
        if (Host::GameObject* g = row.Get()) g->world().Destroy(g);
    _resourceDictionary.clear();
    _resourceRequirements.clear();
    // At the maximum there is no next level to show, so the icon, the requirements and the rows
    // are skipped.
    const bool max = IsMaxLevel();
    if (max) {
        if (Host::Text* tips = _tipsText.Get()) tips->SetText(Text("MaxLevel"));
        if (Host::Button* button = _levelUpBtn.Get()) button->SetInteractable(false);
    } else {
        if (Host::Image* icon = _workshopIcon.Get()) {
            if (workshopType == static_cast<int>(Kind::Tool)) icon->SetSprite(GameUtil::LoadToolSprite(_currentLevel));
            if (workshopType == static_cast<int>(Kind::Weapon))
                icon->SetSprite(GameUtil::LoadWeaponSprite(_currentLevel));
        }
        if (const UpgradeLevelExcelItem* next = LevelRow(workshopType, _currentLevel)) {
            // The table row has three fixed cost slots, and a count below 1 marks a slot as
            // unused. Counts of 5, 0 and 2 give two requirements.
            const std::pair<int, int> pairs[] = {{next->Res1_ItemID, next->Res1_Num},
                                                 {next->Res2_ItemID, next->Res2_Num},
                                                 {next->Res3_ItemID, next->Res3_Num}};
            for (const auto& [item, num] : pairs)
                if (num >= 1) _resourceRequirements.push_back({static_cast<ResourceId>(item), num});
        }
        for (const ResourceRequirement& r : _resourceRequirements) {
            // Each material once: a second row of one resource is refused.
            if (!_resItemPrefab || _resourceDictionary.count(r.resourceId)) continue;
            Host::InstantiateOptions options;
            if (Host::GameObject* root = _resListRoot.Get()) options.parent = root->transform();
            Host::GameObject* row = Host::Instantiate(*_resItemPrefab, options);
            if (!row) continue;
            // Stored by resource so that UpdateResourceDisplay can find the row later and the
            // check above can spot a repeat.
            _resourceDictionary[r.resourceId] = row;
            DrawRow(r, *row);
        }
    }

    // Worked out after the requirements are collected, because CanLevelUp reads them.
    const bool ready = CanLevelUp();
    if (Host::Button* button = _levelUpBtn.Get()) button->SetInteractable(ready);
    if (!max && (workshopType == static_cast<int>(Kind::Tool) || workshopType == static_cast<int>(Kind::Weapon)))
        if (Host::Text* tips = _tipsText.Get())
            tips->SetText(Host::Format(
                Text(workshopType == static_cast<int>(Kind::Tool) ? "Tool_LevelUp" : "Weapon_LevelUp"), _currentLevel));

    // The statue limit comes from the row of the level the player has now, unlike the costs.
    // Without such a row the required level is 0.
    const UpgradeLevelExcelItem* now = LevelRow(workshopType, current);
    const int required = now ? now->Statue_Level : 0;
    const int statue = player ? player->AthenaLevel() : 0;
    // With a required statue level of 5 and a statue at 4, the limit text shows and the button
    // hides; at 5 the two swap.
    const bool limited = statue < required;
    if (Host::Text* limit = _levelUpLimitText.Get()) {
        limit->gameObject()->SetActive(limited);
        if (limited) limit->SetText(Host::Format(Text("LevelUp_Limit"), required));
    }
    if (Host::Button* button = _levelUpBtn.Get()) button->gameObject()->SetActive(!limited);
    // The hint appears just when the button is both visible and usable.
    if (!limited && ready)
        if (HandTip* tip = _handTip.Get()) tip->ShowHandTips();
}

void UI_WorkshopLevelUp::DrawRow(const ResourceRequirement& requirement, Host::GameObject& row) const {
    auto* slot = row.GetComponent<ResourceIcon>();
    // A row object without the icon component cannot be filled and is left unchanged.
    if (!slot) return;
    if (Host::Image* icon = slot->icon.Get())
        icon->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(requirement.resourceId)));
    const int have = Stored(requirement.resourceId);
    if (Host::Text* num = slot->numText.Get()) {
        num->SetText(Host::Format("{0}/{1}", have, requirement.requiredAmount));
        // White when enough is stored, red when not: "3/5" is red, "5/5" is white.
        num->SetColor(have >= requirement.requiredAmount ? Host::Color{1, 1, 1, 1} : Host::Color{1, 0, 0, 1});
    }
    row.SetActive(requirement.requiredAmount > 0);
}

// Redraws one existing row with the stored amount read afresh; a resource without a row is
// ignored.
void UI_WorkshopLevelUp::UpdateResourceDisplay(ResourceId resourceId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_WorkshopLevelUp_UpdateResourceDisplay, resourceId);
    Host::GameObject* row = Row(resourceId);
    if (!row) return;
    for (const ResourceRequirement& r : _resourceRequirements)
        if (r.resourceId == resourceId) return DrawRow(r, *row);
}

void UI_WorkshopLevelUp::LevelUp() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_WorkshopLevelUp_LevelUp);
    // Checked again at the press, since the stored amounts may have changed after Init drew the
    // button.
    if (!CanLevelUp()) return;
    TaskManger* chain = TaskManger::I();
    // The current task is marked before the payment, so whatever reacts to the resource changes
    // already finds the mark.
    if (ITask* task = chain ? chain->CurrentTask() : nullptr) task->SetIsCommit(true);
    // The change is a negative amount: 10 stored with 4 required leaves 6.
    if (PlayerManager* player = PlayerManager::I())
        for (const ResourceRequirement& r : _resourceRequirements)
            player->resourceManager.ChangeResource(r.resourceId, -r.requiredAmount, false);
    const UpgradeLevelExcelItem* next = LevelRow(_workshopType, _currentLevel);
    EventData data;
    // The time comes from the row of the level being bought and is sent as a float; without a row
    // it is 0.
    data.AddParameter("time", static_cast<float>(next ? next->Time : 0));
    data.AddParameter("actorId", _unit ? _unit->ID() : 0);
    data.AddParameter("workshopType", _workshopType);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowLevelUpCountDown", &data);
    // Closing comes last, after the unit, the type and the requirements have been used.
    UIManager::Close(gameObject());
}

void UI_WorkshopLevelUp::OnRequested(const Brask::Domain::ViewRequest& request) {
    Init(Host::Ref<::Unit>(request.unit), request.workshopType);
}
