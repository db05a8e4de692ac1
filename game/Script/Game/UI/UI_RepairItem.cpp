/*
 * Adds a hand hint and its own delivery order to the shared material row, recording the row's full
 * amount as submitted in a single step.
 */
#include "game/Script/Game/UI/UI_RepairItem.h"

#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/UI/HandTip.h"

const Host::TypeRegistration UI_RepairItem::reflection_ = Host::RegisterType<UI_RepairItem>("UI_RepairItem")
                                                              .Base<UI_MaterialItem>()
                                                              .Field("_handTip", &UI_RepairItem::_handTip);

void UI_RepairItem::OnSufficientDrawn() {
    if (HandTip* tip = _handTip.Get()) tip->ShowHandTips();
}

// The steps run in a fixed order: status, submitted amount and gain come before Pay, and the
// flight starts last.
void UI_RepairItem::Deliver() {
    MarkOwned();
    if (PlayerManager* player = PlayerManager::I())
        player->taskDataManager.SetSubmitAmount(_resource.resourceId, _resource.amount);
    RaiseGain();
    Pay();
    StartFlight();
}
