/*
 * Tracks which gems have been inserted and draws the sockets, the chosen gem and the two buttons
 * from that. The saved status and the held amounts are the source of truth; RefreshUI reads them
 * afresh and also picks _resourceId, the gem that the insert button acts on. An insertion saves,
 * pays and refreshes, which moves the choice to the next gem, until all are Owned and the battle
 * button replaces the insert button.
 */
#include "game/Script/Game/UI/UI_Unseal.h"

#include <string>
#include <utility>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Task/TaskConditionArgs.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/ui/Text.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Unseal::reflection_ = Host::RegisterType<UI_Unseal>("UI_Unseal")
                                                          .Base<Host::Behaviour>()
                                                          .Field("_battleIconGo", &UI_Unseal::_battleIconGo)
                                                          .Field("_gemIconGo", &UI_Unseal::_gemIconGo)
                                                          .Field("_genList", &UI_Unseal::_genList)
                                                          .Field("_genIdList", &UI_Unseal::_genIdList)
                                                          .Field("_genIcon", &UI_Unseal::_genIcon)
                                                          .Field("_fixBtn", &UI_Unseal::_fixBtn)
                                                          .Field("_battleBtn", &UI_Unseal::_battleBtn)
                                                          .Method("OnFixBtnClick", &UI_Unseal::OnFixBtnClick)
                                                          .Method("OnBattleBtnClick", &UI_Unseal::OnBattleBtnClick);

namespace {

using ItemStatus = Brask::GameEnum::ItemStatus;
using ResourceId = Brask::GameEnum::ResourceId;

// Looks the value up among the enum's registered names and falls back to its number, so an id
// without a name still gives a distinct text.
std::string NameOf(ResourceId id) {
    for (const auto& entry : Host::EnumNamesOf<ResourceId>()->Entries())
        if (entry.value == static_cast<std::int64_t>(id)) return std::string(entry.name);
    return std::to_string(static_cast<int>(id));
}

// The save key contains the enum name, so renaming an entry would cut off the status already saved
// under it. A value 7 without a name gives "GemStatus7".
std::string GemKey(ResourceId id) {
    return "GemStatus" + NameOf(id);
}

// A missing player manager or resource entry counts as 0 held.
int Held(ResourceId id) {
    PlayerManager* player = PlayerManager::I();
    const Resource* have = player ? player->resourceManager.GetResourceById(id) : nullptr;
    return have ? have->amount : 0;
}

void SetActive(Host::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void SetChildActive(Host::GameObject* g, const char* path, bool on) {
    if (!g) return;
    if (Host::Transform* child = g->transform()->Find(path)) child->gameObject()->SetActive(on);
}

// Returns null when the object, the path or the component is missing, so callers can skip that
// part of the drawing.
template <typename T>
T* Child(Host::GameObject* g, const char* path) {
    Host::Transform* child = g ? g->transform()->Find(path) : nullptr;
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void UI_Unseal::Awake() {
    // This first drawing may run before the unit is set; RefreshUI does not read the unit.
    RefreshUI();
}

void UI_Unseal::SetUnit(Host::Ref<::Unit> unit) {
    _unit = std::move(unit);
}

ItemStatus UI_Unseal::GetGemStatus(ResourceId gem) const {
    BRASK_PATCH_HOOK(PatchNo::UI_Unseal_GetGemStatus, ItemStatus, gem);
    const ItemStatus saved = Brask::ESDataSave::Inst().Load<ItemStatus>(GemKey(gem), ItemStatus::Unavailable);
    // An inserted gem is spent for good: a further gem of its kind held must not offer the socket again.
    if (saved == ItemStatus::Owned) return saved;
    // Available is worked out from the held amount and not saved here, so spending the gem
    // elsewhere takes the offer back on the next call.
    return Held(gem) >= 1 ? ItemStatus::Available : saved;
}

// A single gem that is not Owned is enough for false; an empty list counts as complete.
bool UI_Unseal::IsFixAll() const {
    BRASK_PATCH_HOOK(PatchNo::UI_Unseal_IsFixAll, bool);
    for (ResourceId gem : _genIdList)
        if (GetGemStatus(gem) != ItemStatus::Owned) return false;
    return true;
}

void UI_Unseal::RefreshUI() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Unseal_RefreshUI);
    EventManager* events = EventManager::I();
    // Sockets and gem ids are paired by index, so both lists must keep the same order; the extra
    // entries of a longer list are not drawn.
    for (std::size_t i = 0; i < _genList.size() && i < _genIdList.size(); ++i) {
        Host::GameObject* socket = _genList[i].Get();
        const bool owned = GetGemStatus(_genIdList[i]) == ItemStatus::Owned;
        SetChildActive(socket, "BG1", owned);
        SetChildActive(socket, "BG2", !owned);
        if (Host::Image* stone = Child<Host::Image>(socket, "Stone"))
            stone->SetColor(owned ? Host::Color{1, 1, 1, 1} : Host::Color{0.5f, 0.5f, 0.5f, 1});
        SetChildActive(socket, "Marker", owned);
        // Raised again on each refresh for each filled socket, so a listener must cope with
        // repeats. That also reports gems inserted in an earlier session.
        if (owned && events) {
            EventData data;
            data.AddParameter("index", static_cast<int>(i));
            events->TriggerEvent("OnShowMapGem", &data);
        }
    }
    // The final state: the battle controls replace the gem controls, and the early return leaves
    // _resourceId as it was.
    if (IsFixAll()) {
        SetActive(_fixBtn.Get(), false);
        SetActive(_battleBtn.Get(), true);
        SetActive(_battleIconGo.Get(), true);
        SetActive(_gemIconGo.Get(), false);
        if (events) events->TriggerEvent("OnShowMapGemFire", nullptr);
        return;
    }
    SetActive(_battleBtn.Get(), false);
    bool found = false;
    // Two passes in list order, so a gem that can be inserted now wins over an earlier one that is
    // lacking. With Owned, Unavailable, Available the third is chosen; once it is inserted, the
    // second.
    for (ItemStatus wanted : {ItemStatus::Available, ItemStatus::Unavailable}) {
        for (ResourceId gem : _genIdList)
            if (GetGemStatus(gem) == wanted) {
                _resourceId = gem;
                found = true;
                break;
            }
        if (found) break;
    }
    // Without a choice the gem display and the insert button keep their previous state.
    if (!found) return;
    const ItemStatus status = GetGemStatus(_resourceId);
    Host::GameObject* target = _gemIconGo.Get();
    SetChildActive(target, "TargetBG2", status != ItemStatus::Unavailable);
    SetChildActive(target, "TargetBG1", status == ItemStatus::Unavailable);
    if (Host::Image* icon = Child<Host::Image>(target, "Icon/ItemIcon"))
        icon->SetSprite(GameUtil::LoadResourceSprite(static_cast<int>(_resourceId)));
    // A socket takes one gem, so three held gems read "3/1" and none reads "0/1".
    if (Host::Text* num = Child<Host::Text>(target, "Num")) num->SetText(std::to_string(Held(_resourceId)) + "/1");
    SetActive(_fixBtn.Get(), status == ItemStatus::Available);
}

// Reports one piece of the chosen gem for the unit, or for id 0 without a unit. Both buttons use
// it, so _resourceId must still hold the intended gem when it is called.
void UI_Unseal::RaiseTriggerTask() {
    EventData data;
    data.AddParameter("taskArgs", ResourceTaskConditionArgs(_unit ? _unit->ID() : 0, _resourceId, 1));
    if (EventManager* events = EventManager::I()) events->TriggerEvent("OnTriggerTask", &data);
}

void UI_Unseal::OnFixBtnClick() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Unseal_OnFixBtnClick);
    // Only a held gem of a socket not yet filled is inserted.
    if (GetGemStatus(_resourceId) != ItemStatus::Available) return;
    // The event goes out before the status is saved and the gem is taken, so its listeners still
    // see the gem as held and the socket as open.
    RaiseTriggerTask();
    Brask::ESDataSave::Inst().Save<ItemStatus>(GemKey(_resourceId), ItemStatus::Owned);
    if (PlayerManager* player = PlayerManager::I()) {
        player->resourceManager.ChangeResource(_resourceId, -1, false);
        player->taskDataManager.SetSubmitAmount(_resourceId, 1);
    }
    // Must follow the save and the payment, since the drawing and the next choice are read from
    // them.
    RefreshUI();
}

// Saves the finished flag before raising the event and triggering the Activate task, so both find
// it set. Closing comes last, as the steps before it still need the view's unit and gem.
void UI_Unseal::OnBattleBtnClick() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Unseal_OnBattleBtnClick);
    Brask::ESDataSave::Inst().Save<bool>("IsFinishBattle", true);
    RaiseTriggerTask();
    if (PlayerManager* player = PlayerManager::I())
        player->taskDataManager.Trigger(static_cast<int>(Brask::GameEnum::TaskType::Activate), _unit ? _unit->ID() : 0);
    UIManager::Close(gameObject());
}

void UI_Unseal::OnRequested(const Brask::Domain::ViewRequest& request) {
    SetUnit(Host::Ref<::Unit>(request.unit));
}
