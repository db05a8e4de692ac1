/*
 * Turns the statue's level into a list of materials and keeps the rows, the level text and the
 * upgrade button in step with it. The level has to arrive through OnRequested or SetAthenaLevel
 * before Start, which reads the next level's Building row once and then draws. From then on the
 * refresh event calls InitUI again over the same list. Repair ends the cycle: it resets the rows,
 * announces the upgrade and closes the view.
 */
#include "game/Script/Game/UI/UI_AthenaUpGrade.h"

#include <algorithm>
#include <utility>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Excel/BuildingExcelData.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/UI/UI_AthenaUpGradeItem.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Format.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/storage/SaveStore.h"

using ItemStatus = Brask::GameEnum::ItemStatus;

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_AthenaUpGrade::reflection_ =
    Host::RegisterType<UI_AthenaUpGrade>("UI_AthenaUpGrade")
        .Base<Host::Behaviour>()
        .Field("_repairBtn", &UI_AthenaUpGrade::_repairBtn)
        .Field("_infoBtn", &UI_AthenaUpGrade::_infoBtn)
        .Field("_repairItems", &UI_AthenaUpGrade::_repairItems)
        .Field("_repairLevelText", &UI_AthenaUpGrade::_repairLevelText)
        .Method("Repair", &UI_AthenaUpGrade::Repair)
        .Method("OnClickAthenaInfo", &UI_AthenaUpGrade::OnClickAthenaInfo);

void UI_AthenaUpGrade::SetAthenaLevel(int level) {
    _athenaLevel = level;
}

// Replaces the whole list and draws nothing. Start appends the Building row's materials to
// whatever the list holds by then.
void UI_AthenaUpGrade::SetResources(std::vector<Resource> resources) {
    _resources = std::move(resources);
}

void UI_AthenaUpGrade::Start() {
    // The cost sits in the row of the level to be reached: a statue at level 3 reads row 4.
    // Without such a row no material is added.
    if (const BuildingExcelItem* row = GameUtil::GetAthenaBuildingTable(_athenaLevel + 1)) {
        const std::pair<int, int> materials[] = {
            {row->Mat1_ItemID, row->Mat1_Num}, {row->Mat2_ItemID, row->Mat2_Num}, {row->Mat3_ItemID, row->Mat3_Num}};
        // A column with an id or amount below 1 counts as unused, and the later ones close up: (5,
        // 10), (0, 0), (7, 2) gives two resources, drawn as the first two rows.
        for (const auto& [item, amount] : materials)
            if (item >= 1 && amount >= 1)
                _resources.emplace_back(static_cast<Brask::GameEnum::ResourceId>(item), amount);
    }
    InitUI();
    if (EventManager* events = EventManager::I()) {
        events->StartListening("RefreshAthenaUpGradeUI", {this, &UI_AthenaUpGrade::InitUI});
        _listening = true;
    }
}

void UI_AthenaUpGrade::OnDestroy() {
    // Start may never have run and the event manager may already be gone, so both are checked. The
    // pair of object and method has to match the one Start registered.
    if (EventManager* events = EventManager::I(); events && _listening)
        events->StopListening("RefreshAthenaUpGradeUI", {this, &UI_AthenaUpGrade::InitUI});
    _listening = false;
}

void UI_AthenaUpGrade::InitUI(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaUpGrade_InitUI, data);
    if (Host::Text* text = _repairLevelText.Get())
        text->SetText(Host::Format(GameUtil::GetLanguageByKey("God_LevelUp").value_or(""), _athenaLevel + 1));
    // DrawRows reports whether every row is delivered; that result alone shows or hides the
    // button.
    const bool all = UI_MaterialItem::DrawRows(_resources, _repairItems);
    if (Host::Button* button = _repairBtn.Get()) button->gameObject()->SetActive(all);
}

void UI_AthenaUpGrade::Repair() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaUpGrade_Repair);
    {
        // The emptied rows and the level they were delivered for reach the save file in one
        // write: a crash between them must not lose the whole delivery.
        Host::SaveStore::Batch batch;
        // Only rows that carry a material are reset: with two materials and three row objects, the
        // third is left alone.
        const std::size_t rows = std::min(_resources.size(), _repairItems.size());
        for (std::size_t i = 0; i < rows; ++i)
            if (UI_AthenaUpGradeItem* row = _repairItems[i].Get()) row->InitItemStatus();
        // Raised inside the braces because the batch lasts until the closing one; moved below it,
        // the new level would be written apart from the reset rows.
        if (EventManager* events = EventManager::I()) events->TriggerEvent("AthenaLevelUpEnd");
    }
    UIManager::Close(gameObject());
}

void UI_AthenaUpGrade::OnClickAthenaInfo() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaUpGrade_OnClickAthenaInfo);
    if (UIManager* ui = UIManager::I()) ui->OpenView("AthenaInfo");
}

// Called after Start, this would change the level text at the next draw but not the materials,
// which are read once.
void UI_AthenaUpGrade::OnRequested(const Brask::Domain::ViewRequest& request) {
    SetAthenaLevel(request.level);
}
