/*
 * Handles the pray button by swapping this view for the cutscene view, which receives the map's
 * player. OnRequested stores the unit that came with the view request.
 */
#include "game/Script/Game/UI/UI_Pray.h"

#include <utility>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/PlayCutScene.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Pray::reflection_ =
    Host::RegisterType<UI_Pray>("UI_Pray").Base<Host::Behaviour>().Method("OnClickPray", &UI_Pray::OnClickPray);

void UI_Pray::SetUnit(Host::Ref<::Unit> unit) {
    _unit = std::move(unit);
}

void UI_Pray::OnClickPray() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Pray_OnClickPray);
    UIManager* ui = UIManager::I();
    // Without the manager neither view changes, so this one stays open.
    if (!ui) return;
    Host::GameObject* view = ui->OpenView("PlayCutScene");
    MapManager* map = MapManager::I();
    // With no map the cutscene is given a null behaviour instead of being skipped.
    if (auto* cut = view ? view->GetComponent<PlayCutScene>() : nullptr)
        cut->SetBehaviour(map ? map->player.Get() : nullptr);
    // Runs even if the cutscene view failed to open or lacks its component.
    ui->CloseView(gameObject());
}

void UI_Pray::OnRequested(const Brask::Domain::ViewRequest& request) {
    SetUnit(Host::Ref<::Unit>(request.unit));
}
