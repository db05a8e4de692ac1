/*
 * Fills the upgrade result view once, from Start, and leaves it unchanged until OnClosed.
 * ShowLevel depends on _workshopType, which the template sets, to choose between weapon and
 * hammer; ShowHarvestableNodes ignores it and goes by the hero's hammer level. Both read the
 * player's state as it is after the upgrade, so the view must not open before the level has been
 * raised.
 */
#include "game/Script/Game/UI/UI_WorkshopUpgradeSuccess.h"

#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/UI/UI_WorkshopLevelUp.h"
#include "game/Script/Game/UI/UI_WorkshopUpgradeSuccessItem.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"

using Kind = Brask::GameEnum::WorkshopType;

namespace PatchNo = Brask::HotFix::PatchNo;

// _workshopType is registered along with the references, so one class serves both the tool and the
// weapon view.
const Host::TypeRegistration UI_WorkshopUpgradeSuccess::reflection_ =
    Host::RegisterType<UI_WorkshopUpgradeSuccess>("UI_WorkshopUpgradeSuccess")
        .Base<Host::Behaviour>()
        .Field("_workshopImage", &UI_WorkshopUpgradeSuccess::_workshopImage)
        .Field("_oldDamageText", &UI_WorkshopUpgradeSuccess::_oldDamageText)
        .Field("_newDamageText", &UI_WorkshopUpgradeSuccess::_newDamageText)
        .Field("_levelText", &UI_WorkshopUpgradeSuccess::_levelText)
        .Field("_itemsRoot", &UI_WorkshopUpgradeSuccess::_itemsRoot)
        .Field("_itemsPerfab", &UI_WorkshopUpgradeSuccess::_itemsPerfab)
        .Field("_workshopType", &UI_WorkshopUpgradeSuccess::_workshopType)
        .Method("OnClosed", &UI_WorkshopUpgradeSuccess::OnClosed);

void UI_WorkshopUpgradeSuccess::Start() {
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("ui_levelup3");
    ShowLevel();
    ShowHarvestableNodes();
}

// A type other than tool or weapon leaves the template's texts and picture as they are, as does a
// missing player.
void UI_WorkshopUpgradeSuccess::ShowLevel() {
    PlayerManager* player = PlayerManager::I();
    const bool weapon = _workshopType == static_cast<int>(Kind::Weapon);
    if (!player || (!weapon && _workshopType != static_cast<int>(Kind::Tool))) return;
    // The workshop has already raised the level when this view opens.
    const int level = weapon ? player->WeaponLv() : player->HummerLv();
    if (Host::Image* image = _workshopImage.Get())
        image->SetSprite(weapon ? GameUtil::LoadWeaponSprite(level) : GameUtil::LoadToolSprite(level));
    // Reads the attack from the upgrade table, not from the hero's stats. A level without a row
    // shows as 0.
    auto attack = [&](int at) {
        const UpgradeLevelExcelItem* row = UI_WorkshopLevelUp::LevelRow(_workshopType, at);
        return std::to_string(row ? row->Attack : 0);
    };
    // At level 3 the old value comes from row 2 and the new one from row 3.
    if (Host::Text* text = _oldDamageText.Get()) text->SetText(attack(level - 1));
    if (Host::Text* text = _newDamageText.Get()) text->SetText(attack(level));
    if (Host::Text* text = _levelText.Get()) text->SetText("Level." + std::to_string(level));
}

// Adds one item per matching row under _itemsRoot and removes none, so a second call would list
// the nodes twice.
void UI_WorkshopUpgradeSuccess::ShowHarvestableNodes() {
    Host::GameObject* root = _itemsRoot.Get();
    Brask::GameData* data = Brask::GameData::I();
    const Res_ActorExcelData* actors = data ? data->ResActorExcelData().get() : nullptr;
    if (!root || !_itemsPerfab || !actors || !actors->items) return;
    const int hammer = UI_InGame::HeroHammerLevel();
    for (const Res_ActorExcelItem& row : *actors->items) {
        // Equality, not "at most": with hammer level 3 the nodes of level 3 are listed, while
        // those of levels 1 and 2, harvestable before, are left out.
        if (row.Level != hammer) continue;
        Host::InstantiateOptions options;
        options.parent = root->transform();
        Host::GameObject* item = Host::Instantiate(*_itemsPerfab, options);
        // The new object is already under the root here; if it lacks the item component it stays
        // there with the template's pictures.
        if (auto* view = item ? item->GetComponent<UI_WorkshopUpgradeSuccessItem>() : nullptr)
            view->SetActorImage(row.ID);
    }
}

void UI_WorkshopUpgradeSuccess::OnClosed() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_WorkshopUpgradeSuccess_OnClosed);
    UIManager::Close(gameObject());
}
