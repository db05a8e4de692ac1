/*
 * Fills a view a single time, in Awake: the statue's level from PlayerManager picks the Building
 * row for the attack and health labels, and SkillManager decides for each slot whether the locked
 * or the unlocked look shows. No code here redraws it, so a level or skill that changes while the
 * view is open does not reach it. Closing goes through UIManager.
 */
#include "game/Script/Game/UI/UI_AthenaInfo.h"

#include <string>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Excel/BuildingExcelData.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Manager/SkillManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Color.h"
#include "host/base/Format.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/ui/Image.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_AthenaInfo::reflection_ = Host::RegisterType<UI_AthenaInfo>("UI_AthenaInfo")
                                                              .Base<Host::Behaviour>()
                                                              .Field("_skillContainer", &UI_AthenaInfo::_skillContainer)
                                                              .Field("_attackText", &UI_AthenaInfo::_attackText)
                                                              .Field("_hpText", &UI_AthenaInfo::_hpText)
                                                              .Field("_tips", &UI_AthenaInfo::_tips)
                                                              .Method("OnClose", &UI_AthenaInfo::OnClose);

namespace {

// A path that finds no child is passed over, so a slot may lack one of the marks.
void SetChildActive(Host::GameObject* g, const char* path, bool on) {
    if (Host::Transform* child = g->transform()->Find(path)) child->gameObject()->SetActive(on);
}

}  // namespace

void UI_AthenaInfo::Awake() {
    PlayerManager* player = PlayerManager::I();
    // Without a player manager the level counts as 0; if the table has no row for the level, both
    // labels keep the template's text.
    const int level = player ? player->AthenaLevel() : 0;
    if (const BuildingExcelItem* row = GameUtil::GetAthenaBuildingTable(level)) {
        if (Host::Text* text = _attackText.Get()) text->SetText(std::to_string(row->Building_Attack));
        if (Host::Text* text = _hpText.Get()) text->SetText(std::to_string(row->Building_HP));
    }
    if (Host::Text* tips = _tips.Get()) tips->SetText(Host::Format(GameUtil::GetLanguageByKey("Athena_Info").value_or(""), level));
    const Brask::SkillManager* skills = Brask::SkillManager::I();
    // The container's size sets how many skills are asked about. An empty slot is skipped without
    // shifting the others: with slot 0 unset, slot 1 still shows skill 2.
    for (std::size_t k = 1; k <= _skillContainer.size(); ++k) {
        Host::GameObject* element = _skillContainer[k - 1].Get();
        if (!element) continue;
        // A missing skill manager reads as locked, and every state other than Locked as unlocked.
        const bool locked =
            !skills || skills->GetSkillState(static_cast<int>(k)) == Brask::GameEnum::SkillState::Locked;
        SetChildActive(element, "LockMark", locked);
        SetChildActive(element, "LockText", locked);
        SetChildActive(element, "EffectText", !locked);
        // Both cases set the colour, so the template's own tint never shows through: locked halves
        // red, green and blue and keeps alpha at 1.
        if (Host::Transform* icon = element->transform()->Find("Icon/ItemIcon"))
            if (auto* image = icon->gameObject()->GetComponent<Host::Image>())
                image->SetColor(locked ? Host::Color{0.5f, 0.5f, 0.5f, 1} : Host::Color{1, 1, 1, 1});
    }
}

void UI_AthenaInfo::OnClose() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaInfo_OnClose);
    UIManager::Close(gameObject());
}
