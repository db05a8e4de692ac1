#include "game/Script/Game/Unit/Behaviour/AthenaBehaviour.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/UIManager.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration AthenaBehaviour::reflection_ = Host::RegisterType<AthenaBehaviour>("AthenaBehaviour")
                                                                .Base<Behaviour>()
                                                                .Field("attackAura", &AthenaBehaviour::attackAura);

void AthenaBehaviour::OnDie() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaBehaviour_OnDie);
    // One defeat, one screen: the screen sets the flag while it is shown.
    if (MapManager* map = MapManager::I(); map && map->IsDefeat()) return;
    if (UIManager* ui = UIManager::I()) ui->OpenView("Defeat");
}
