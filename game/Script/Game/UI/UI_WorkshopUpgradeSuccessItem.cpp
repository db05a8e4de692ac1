/*
 * Turns an actor id into two pictures through two table lookups: the id finds the actor row, and
 * that row's Res_Type finds the item whose icon is shown beside it. The result view calls it once
 * for each item it creates.
 */
#include "game/Script/Game/UI/UI_WorkshopUpgradeSuccessItem.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/GameData.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_WorkshopUpgradeSuccessItem::reflection_ =
    Host::RegisterType<UI_WorkshopUpgradeSuccessItem>("UI_WorkshopUpgradeSuccessItem")
        .Base<Host::Behaviour>()
        .Field("_actorImage", &UI_WorkshopUpgradeSuccessItem::_actorImage)
        .Field("_resImage", &UI_WorkshopUpgradeSuccessItem::_resImage);

// An id without an actor row leaves both images as the template has them.
void UI_WorkshopUpgradeSuccessItem::SetActorImage(int actorId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_WorkshopUpgradeSuccessItem_SetActorImage, actorId);
    Brask::GameData* data = Brask::GameData::I();
    const Res_ActorExcelData* actors = data ? data->ResActorExcelData().get() : nullptr;
    const Res_ActorExcelItem* row = actors ? actors->GetRes_ActorExcelItem(actorId) : nullptr;
    if (!row) return;
    if (Host::Image* image = _actorImage.Get()) image->SetSprite(GameUtil::LoadIconSprite(row->Actor_Icon));
    // `data` needs no second check: a row was found, so it can't be null here.
    const ItemExcelData* items = data->ItemExcelData().get();
    const ItemExcelItem* item = items ? items->GetItemExcelItem(row->Res_Type) : nullptr;
    if (Host::Image* image = _resImage.Get()) image->SetSprite(GameUtil::LoadIconSprite(item ? item->Icon_Name : ""));
}
