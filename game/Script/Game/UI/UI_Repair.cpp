/*
 * Draws a repair panel from a stored list of resources and triggers the Finish task when its
 * button is pressed. A request only stores the resources and the unit; the first drawing waits for
 * Start, which then begins listening for "RefreshRepairUI". That event and Refresh both lead
 * through InitUI to the same Draw, so the rows and the button are worked out anew each time.
 */
#include "game/Script/Game/UI/UI_Repair.h"

#include <algorithm>
#include <utility>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/UI/HandTip.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/UI/UI_RepairItem.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Repair::reflection_ = Host::RegisterType<UI_Repair>("UI_Repair")
                                                          .Base<Host::Behaviour>()
                                                          .Field("_tipsText", &UI_Repair::_tipsText)
                                                          .Field("_repairBtn", &UI_Repair::_repairBtn)
                                                          .Field("_repairItems", &UI_Repair::_repairItems)
                                                          .Field("_handTip", &UI_Repair::_handTip)
                                                          .Method("Repair", &UI_Repair::Repair);

void UI_Repair::SetResources(std::vector<Resource> resources) {
    _resources = std::move(resources);
}

void UI_Repair::SetUnit(Host::Ref<::Unit> unit) {
    _unit = std::move(unit);
}

void UI_Repair::Start() {
    // Calls Draw, not InitUI, so the first drawing is left out of _drawCount.
    Draw();
    if (EventManager* events = EventManager::I()) {
        events->StartListening("RefreshRepairUI", {this, &UI_Repair::InitUI});
        _listening = true;
    }
}

void UI_Repair::OnDestroy() {
    // Undoes just what Start registered: without an event manager at Start the flag stayed false.
    // The same object and method pair must be passed as there.
    if (EventManager* events = EventManager::I(); events && _listening)
        events->StopListening("RefreshRepairUI", {this, &UI_Repair::InitUI});
    _listening = false;
}

void UI_Repair::InitUI(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Repair_InitUI, data);
    ++_drawCount;
    Draw();
}

void UI_Repair::Draw() {
    // One result drives the button both ways, so a redraw that finds a row undelivered hides it
    // again.
    const bool all = UI_MaterialItem::DrawRows(_resources, _repairItems);
    if (Host::Button* button = _repairBtn.Get()) button->gameObject()->SetActive(all);
    if (all)
        if (HandTip* tip = _handTip.Get()) tip->ShowHandTips();
}

// Without a unit the task is triggered with id 0. The trigger runs before the panel goes inactive.
void UI_Repair::Repair() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Repair_Repair);
    if (PlayerManager* player = PlayerManager::I())
        player->taskDataManager.Trigger(static_cast<int>(Brask::GameEnum::TaskType::Finish), _unit ? _unit->ID() : 0);
    gameObject()->SetActive(false);
}

void UI_Repair::OnRequested(const Brask::Domain::ViewRequest& request) {
    SetResources(request.resources);
    SetUnit(Host::Ref<::Unit>(request.unit));
}

void UI_Repair::Refresh() {
    InitUI(nullptr);
}
