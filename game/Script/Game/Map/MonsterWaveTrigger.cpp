/*
 * Shows and hides the panel as a collider tagged Player enters and leaves, while Update moves it
 * only as long as it is shown. The panel reference is resolved anew in each callback, so a panel
 * that is gone simply ends the work.
 */
#include "game/Script/Game/Map/MonsterWaveTrigger.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Interface/IRequestedView.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/Transform.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration MonsterWaveTrigger::reflection_ =
    Host::RegisterType<MonsterWaveTrigger>("MonsterWaveTrigger")
        .Base<Host::Behaviour>()
        .Field("_startWaveUI", &MonsterWaveTrigger::_startWaveUI)
        .Field("_offectVector", &MonsterWaveTrigger::_offectVector);

void MonsterWaveTrigger::OnTriggerEnter(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterWaveTrigger_OnTriggerEnter);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Host::GameObject* panel = _startWaveUI.Get();
    if (!panel) return;
    // The panel learns its actor before it is activated, so it is not shown with the actor of an
    // earlier request. Without a requested view or a Unit it is still shown, only without being
    // told.
    if (auto* view = panel->GetComponent<IRequestedView>())
        if (const Unit* unit = GetComponent<Unit>()) view->OnRequested({.actorId = unit->ID()});
    panel->SetActive(true);
}

void MonsterWaveTrigger::OnTriggerExit(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::MonsterWaveTrigger_OnTriggerExit);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (Host::GameObject* panel = _startWaveUI.Get()) panel->SetActive(false);
}

void MonsterWaveTrigger::Update() {
    Host::GameObject* panel = _startWaveUI.Get();
    const Host::Camera* camera = Host::Camera::main();
    if (!panel || !panel->activeSelf() || !camera) return;
    // Recomputed every frame, because the camera or the zone can move while the panel is open.
    panel->transform()->SetPosition(camera->WorldToScreenPoint(transform()->position() + _offectVector));
}
