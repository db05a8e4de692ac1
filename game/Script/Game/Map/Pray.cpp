/*
 * Opens a view when the hero enters the site's trigger and closes it when he leaves. Start finds
 * the unit that both the prayed-already check and the view request use; entry keeps the reference
 * to the view, which Update places every frame and exit closes.
 */
#include "game/Script/Game/Map/Pray.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/MapZoneView.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration Pray::reflection_ =
    Host::RegisterType<Pray>("Pray").Base<Host::Behaviour>().Field("_offectVector", &Pray::_offectVector);

void Pray::Start() {
    _unit = GetComponent<Unit>();
}

void Pray::OnTriggerEnter(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::Pray_OnTriggerEnter);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    const Unit* unit = _unit.Get();
    const PlayerManager* player = PlayerManager::I();
    // The mark can only be read with both a unit and a player manager. If either is missing, this
    // check is passed over and only the busy test can still hold the view back.
    if (unit && player &&
        player->taskDataManager.IsTriggered(static_cast<int>(Brask::GameEnum::TaskType::Pray), unit->ID()))
        return;
    if (MapZoneView::IsBusy(_prayUpUI, unit)) return;
    Brask::Domain::ViewRequest request{.name = "Pray", .unit = _unit.Get()};
    _prayUpUI = Brask::Domain::AskForView(request);
}

void Pray::OnTriggerExit(Host::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    MapZoneView::Close(_prayUpUI);
}

void Pray::Update() {
    MapZoneView::Place(_prayUpUI.Get(), transform()->position(), _offectVector);
}
