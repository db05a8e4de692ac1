/*
 * Compares two neighbouring Building rows and presents the effect that the newer one names.
 * OnRequested passes the new level to InitUI, which goes from the Building row to the effect row
 * and from there to a text and a sprite. A lookup that fails leaves the labels depending on it as
 * the template has them. The reward panel is separate: it appears when ShowUpgradeRewards runs.
 */
#include "game/Script/Game/UI/UI_AthenaUpgradeSuccess.h"

#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Excel/BuildingExcelData.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Format.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_AthenaUpgradeSuccess::reflection_ =
    Host::RegisterType<UI_AthenaUpgradeSuccess>("UI_AthenaUpgradeSuccess")
        .Base<Host::Behaviour>()
        .Field("_athenaIcon", &UI_AthenaUpgradeSuccess::_athenaIcon)
        .Field("_levelText", &UI_AthenaUpgradeSuccess::_levelText)
        .Field("_rewardRoot", &UI_AthenaUpgradeSuccess::_rewardRoot)
        .Field("_oldAttackText", &UI_AthenaUpgradeSuccess::_oldAttackText)
        .Field("_newAttackText", &UI_AthenaUpgradeSuccess::_newAttackText)
        .Field("_oldHpText", &UI_AthenaUpgradeSuccess::_oldHpText)
        .Field("_newHpText", &UI_AthenaUpgradeSuccess::_newHpText)
        .Field("_effectIcon", &UI_AthenaUpgradeSuccess::_effectIcon)
        .Field("_effectIconTips", &UI_AthenaUpgradeSuccess::_effectIconTips)
        .Method("ShowUpgradeRewards", &UI_AthenaUpgradeSuccess::ShowUpgradeRewards)
        .Method("CloseView", &UI_AthenaUpgradeSuccess::CloseView);

namespace {

// Writes a whole number into a label; an unset reference is skipped.
void SetText(const Host::Ref<Host::Text>& text, int value) {
    if (Host::Text* t = text.Get()) t->SetText(std::to_string(value));
}

}  // namespace

void UI_AthenaUpgradeSuccess::InitUI(int athenaLevel) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaUpgradeSuccess_InitUI, athenaLevel);
    _athenaLevel = athenaLevel;
    if (Host::Text* text = _levelText.Get()) text->SetText(Host::Format("Level.{0}", athenaLevel));
    // The level passed in is the one already reached: for level 5 the old values come from row 4
    // and the new ones from row 5.
    const BuildingExcelItem* before = GameUtil::GetAthenaBuildingTable(athenaLevel - 1);
    const BuildingExcelItem* now = GameUtil::GetAthenaBuildingTable(athenaLevel);
    // A missing old row costs only the old values. A missing new row ends the method further down,
    // because the effect is looked up through it as well.
    if (before) {
        SetText(_oldAttackText, before->Building_Attack);
        SetText(_oldHpText, before->Building_HP);
    }
    if (!now) return;
    SetText(_newAttackText, now->Building_Attack);
    SetText(_newHpText, now->Building_HP);
    const Brask::GameData* data = Brask::GameData::I();
    // The effect table is borrowed from GameData for this call and not kept. Without the data, the
    // table or the effect row, the attack and health texts set above still stand.
    const EffectExcelData* effects = data ? data->EffectExcelData().get() : nullptr;
    const EffectExcelItem* effect = effects ? effects->GetEffectExcelItem(now->Effect) : nullptr;
    if (!effect) return;
    if (Host::Text* tips = _effectIconTips.Get())
        tips->SetText(GameUtil::GetLanguageByKey(effect->Effect_Des).value_or(""));
    // Text and picture come from different columns of the same effect row: Effect_Des is a
    // language key, while AddSkill_ID selects the sprite.
    if (Host::Image* icon = _effectIcon.Get()) icon->SetSprite(GameUtil::LoadEffectSprite(effect->AddSkill_ID));
}

// Only switches the panel on; no method here hides it again, so its starting state comes from the
// template.
void UI_AthenaUpgradeSuccess::ShowUpgradeRewards() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaUpgradeSuccess_ShowUpgradeRewards);
    if (Host::GameObject* rewards = _rewardRoot.Get()) rewards->SetActive(true);
}

void UI_AthenaUpgradeSuccess::CloseView() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaUpgradeSuccess_CloseView);
    UIManager::Close(gameObject());
}

void UI_AthenaUpgradeSuccess::OnRequested(const Brask::Domain::ViewRequest& request) {
    InitUI(request.level);
}
