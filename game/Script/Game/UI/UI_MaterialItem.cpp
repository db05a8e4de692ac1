/*
 * Draws one material row, takes its delivery and runs the flight and clip that follow. SetResource
 * stores the request and UpdateItemInfo compares it with the player's stock, so each redraw works
 * from current amounts. A click that passes the stock check calls Deliver, which derived rows
 * build from Pay, MarkOwned, RaiseGain and StartFlight. When the flight calls back, OnRepairAnim
 * plays the clip, and OnRepairItemAnimEnd then raises the refresh event and redraws. Owned is the
 * one status that a redraw leaves alone.
 */
#include "game/Script/Game/UI/UI_MaterialItem.h"

#include <algorithm>
#include <functional>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Format.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/routine/Waits.h"
#include "host/storage/SaveStore.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_MaterialItem::reflection_ =
    Host::RegisterType<UI_MaterialItem>("UI_MaterialItem")
        .Base<Host::Behaviour>()
        .Field("_iconImage", &UI_MaterialItem::_iconImage)
        .Field("_countText", &UI_MaterialItem::_countText)
        .Field("_repairButton", &UI_MaterialItem::_repairButton)
        .Field("_insufficientBg", &UI_MaterialItem::_insufficientBg)
        .Field("_sufficientBg", &UI_MaterialItem::_sufficientBg)
        .Field("_repairedBg", &UI_MaterialItem::_repairedBg)
        .Field("_finishIcon", &UI_MaterialItem::_finishIcon)
        .Field("_animation", &UI_MaterialItem::_animation)
        .Method("OnRepairButtonClicked", &UI_MaterialItem::OnRepairButtonClicked)
        .Method("OnRepairItemAnimEnd", &UI_MaterialItem::OnRepairItemAnimEnd);

namespace {

// Accepts null, so a row whose template lacks one of the optional objects still draws the rest.
void SetActive(Host::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

// A missing player or a resource with no entry counts as 0, so a row asking for a positive amount
// then draws as insufficient.
int UI_MaterialItem::Stored(Brask::GameEnum::ResourceId id) {
    PlayerManager* player = PlayerManager::I();
    const Resource* entry = player ? player->resourceManager.GetResourceById(id) : nullptr;
    return entry ? entry->amount : 0;
}

// The object's name is part of the key: renaming the object loses its saved delivery, and two rows
// with the same prefix and name share one record.
std::string UI_MaterialItem::SaveKey() const {
    return KeyPrefix() + gameObject()->name();
}

// The saved status has to be loaded before the first redraw, because UpdateItemInfo takes its
// delivered branch only when _itemStatus is already Owned. A row with no record starts as
// Unavailable.
void UI_MaterialItem::Awake() {
    _itemStatus = Brask::ESDataSave::Inst().Load<Status>(SaveKey(), Status::Unavailable);
}

void UI_MaterialItem::SaveStatus(Status status) {
    _itemStatus = status;
    Brask::ESDataSave::Inst().Save<Status>(SaveKey(), status);
}

void UI_MaterialItem::SetResource(const Resource& resource) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_MaterialItem_SetResource, resource);
    _resource = resource;
    if (Host::Image* icon = _iconImage.Get())
        icon->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(resource.resourceId)));
    // Must follow the assignment of _resource, which the redraw reads for both the id and the
    // amount.
    UpdateItemInfo();
}

void UI_MaterialItem::ShowBg(BgState state) {
    SetActive(_insufficientBg.Get(), state == BgState::Insufficient);
    SetActive(_sufficientBg.Get(), state == BgState::Sufficient);
    SetActive(_repairedBg.Get(), state == BgState::Repaired);
}

void UI_MaterialItem::UpdateItemInfo() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_MaterialItem_UpdateItemInfo);
    const int have = Stored(_resource.resourceId);
    if (Host::Text* count = _countText.Get())
        count->SetText(Host::Format("{0}/{1}", static_cast<double>(have), _resource.amount));
    Host::Button* button = _repairButton.Get();
    // A delivered row returns early, so later changes in stock can't turn it back to Available or
    // bring its button back.
    if (_itemStatus == Status::Owned) {
        ShowBg(BgState::Repaired);
        if (button) {
            button->SetInteractable(false);
            button->gameObject()->SetActive(false);
        }
        SetActive(_finishIcon.Get(), true);
        return;
    }
    // Equality is enough: with 8 asked, a stock of 8 is sufficient and 7 is not.
    const bool sufficient = have >= _resource.amount;
    ShowBg(sufficient ? BgState::Sufficient : BgState::Insufficient);
    if (button) {
        button->SetInteractable(sufficient);
        button->gameObject()->SetActive(true);
    }
    SetActive(_finishIcon.Get(), false);
    _itemStatus = sufficient ? Status::Available : Status::Unavailable;
    // Called last, so an override sees the final status and widgets. It runs on every such redraw,
    // not just on the first change to sufficient.
    if (sufficient) OnSufficientDrawn();
}

void UI_MaterialItem::OnRepairButtonClicked() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_MaterialItem_OnRepairButtonClicked);
    // The stock is read again because it may have dropped since the button was drawn: a row drawn
    // at 8 of 8 ignores the click if only 5 remain.
    if (Stored(_resource.resourceId) < _resource.amount) return;
    // The payment and the record of the delivery reach the save file in one write: a crash or a
    // failed write between them must neither lose the material nor give it for free.
    Host::SaveStore::Batch batch;
    // Only saves made during this call fall within the batch's scope. Flight resumes after a
    // delay, so a save placed there would miss it.
    Deliver();
}

void UI_MaterialItem::Pay() {
    if (PlayerManager* player = PlayerManager::I())
        player->resourceManager.ChangeResource(_resource.resourceId, -_resource.amount, false);
}

// Hides just the button; the repaired background and finish icon appear with the next
// UpdateItemInfo, normally at the clip's end.
void UI_MaterialItem::MarkOwned() {
    if (Host::Button* button = _repairButton.Get()) button->gameObject()->SetActive(false);
    SaveStatus(Status::Owned);
}

// Sends the asked amount as a positive number, where Pay passes it negated. This method changes no
// stock itself.
void UI_MaterialItem::RaiseGain() {
    EventData data;
    data.AddParameter("amount", _resource.amount);
    data.AddParameter("resourceId", _resource.resourceId);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("UpdateResource", &data);
}

void UI_MaterialItem::StartFlight() {
    StartCoroutine(Flight());
}

Host::Routine UI_MaterialItem::Flight() {
    co_yield Host::WaitForSeconds(kFlightDelay);
    // The icon is looked up after the wait, so the flight starts from the bar as it is then.
    // Without a HUD the start stays null and the event is still raised.
    Host::Transform* from = nullptr;
    if (UIManager* ui = UIManager::I())
        if (Host::GameObject* hud = ui->GetScence())
            if (auto* inGame = hud->GetComponent<UI_InGame>()) from = inGame->GetResourceIconTransform(_resource.resourceId);
    // The particle may arrive after the row is gone (its screen closed): then nothing is played.
    Host::Ref<UI_MaterialItem> self(this);
    std::function<void(Host::GameObject*)> arrived = [self](Host::GameObject* particle) {
        if (UI_MaterialItem* row = self.Get())
            row->OnRepairAnim(particle);
        else if (particle)
            particle->world().Destroy(particle);
    };
    EventData data;
    data.AddParameter("ownTrans", from);
    // The cap limits the particles, not the payment: 20 asked sends 6 and 4 asked sends 4, while
    // Pay still takes the full amount.
    data.AddParameter("res", Resource(_resource.resourceId, std::min(_resource.amount, kMostParticles)));
    data.AddParameter("targerTrans", _iconImage ? _iconImage->transform() : static_cast<Host::Transform*>(nullptr));
    data.AddParameter("callFun", arrived);
    if (EventManager* events = EventManager::I()) events->TriggerEvent("ShowTips", &data);
}

void UI_MaterialItem::OnRepairAnim(Host::GameObject* particle) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_MaterialItem_OnRepairAnim, particle);
    if (Host::Animation* clip = _animation.Get()) clip->Play();
    // The particle is destroyed even when the row has no clip, since the callback leaves its
    // removal to this method.
    if (particle) particle->world().Destroy(particle);
}

void UI_MaterialItem::OnRepairItemAnimEnd() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_MaterialItem_OnRepairItemAnimEnd);
    if (EventManager* events = EventManager::I()) events->TriggerEvent(RefreshEvent());
    UpdateItemInfo();
}
