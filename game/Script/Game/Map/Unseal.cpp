/*
 * Opens the seal's view when the hero enters the trigger and closes it when he leaves, while
 * Update keeps it placed at the zone. Apart from that, two named events, subscribed to from Start
 * until OnDestroy, switch the map's gems and fires, whether or not the hero is in range.
 */
#include "game/Script/Game/Map/Unseal.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/MapZoneView.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Unseal::reflection_ = Host::RegisterType<Unseal>("Unseal")
                                                       .Base<Host::Behaviour>()
                                                       .Field("_offectVector", &Unseal::_offectVector)
                                                       .Field("_gemMapList", &Unseal::_gemMapList)
                                                       .Field("_gemFireList", &Unseal::_gemFireList);

void Unseal::Start() {
    _unit = GetComponent<Unit>();
    if (EventManager* events = EventManager::I()) {
        events->StartListening("OnShowMapGem", {this, &Unseal::OnShowMapGem});
        events->StartListening("OnShowMapGemFire", {this, &Unseal::OnShowMapGemFire});
    }
}

void Unseal::OnDestroy() {
    // The handlers are bound to this object, so they must come off before it goes. Names and
    // methods have to match those in Start. The manager may already be gone, and then there is
    // nothing to take off.
    if (EventManager* events = EventManager::I()) {
        events->StopListening("OnShowMapGem", {this, &Unseal::OnShowMapGem});
        events->StopListening("OnShowMapGemFire", {this, &Unseal::OnShowMapGemFire});
    }
}

void Unseal::OnTriggerEnter(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Unseal_OnTriggerEnter);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    // Read again at each entry, so a battle begun since the last visit counts. With nothing saved
    // the zone stays open.
    _isBattle = Brask::ESDataSave::Inst().Load<bool>("IsFinishBattle", false);
    if (MapZoneView::IsBusy(_unsealUpUI, _unit.Get()) || _isBattle) return;
    Brask::Domain::ViewRequest request{.name = "Unseal", .unit = _unit.Get()};
    _unsealUpUI = Brask::Domain::AskForView(request);
}

void Unseal::OnTriggerExit(Host::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    MapZoneView::Close(_unsealUpUI);
}

void Unseal::Update() {
    MapZoneView::Place(_unsealUpUI.Get(), transform()->position(), _offectVector);
}

void Unseal::OnShowMapGem(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Unseal_OnShowMapGem);
    const EventData none;
    // A null event is read as an empty one instead of being dereferenced.
    const int index = (data ? *data : none).GetParameter<int>("index");
    // With three gems the indexes 0 to 2 pass. The negative test must come before the cast to
    // size_t, which would turn -1 into a huge number.
    if (index < 0 || index >= static_cast<int>(_gemMapList.size())) return;
    if (Host::GameObject* gem = _gemMapList[static_cast<std::size_t>(index)].Get()) gem->SetActive(true);
}

void Unseal::OnShowMapGemFire(EventData* /*data*/) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Unseal_OnShowMapGemFire);
    // The two lists are walked separately, so they may differ in length, and empty slots are
    // skipped.
    for (const Host::Ref<Host::GameObject>& gem : _gemMapList)
        if (Host::GameObject* g = gem.Get()) g->SetActive(false);
    for (const Host::Ref<Host::GameObject>& fire : _gemFireList)
        if (Host::GameObject* g = fire.Get()) g->SetActive(true);
}
