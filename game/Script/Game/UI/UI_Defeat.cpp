#include "game/Script/Game/UI/UI_Defeat.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_Defeat::reflection_ = Host::RegisterType<UI_Defeat>("UI_Defeat")
                                                          .Base<Host::Behaviour>()
                                                          .Method("OnClickTouchBtn", &UI_Defeat::OnClickTouchBtn);

void UI_Defeat::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Defeat_Awake);
    if (MapManager* map = MapManager::I()) map->SetIsDefeat(true);
    if (UIManager* ui = UIManager::I()) ui->SetTimeScale(0);
    if (SoundManager* sound = SoundManager::I()) sound->PlaySoundEffect("ui_defeat");
}

void UI_Defeat::OnClickTouchBtn() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_Defeat_OnClickTouchBtn);
    UIManager* ui = UIManager::I();
    if (ui) ui->SetTimeScale(1);
    MapManager* map = MapManager::I();
    if (map) map->SetIsDefeat(false);
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    ::Unit* unit = hero ? hero->Unit() : nullptr;
    if (Attribute* stats = unit ? unit->attribute.Get() : nullptr) stats->ReLife();
    if (ui)
        ui->CloseView(gameObject());
    else
        gameObject()->world().Destroy(gameObject());
}
