#include "game/Script/Game/UI/PlayCutScene.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration PlayCutScene::reflection_ =
    Host::RegisterType<PlayCutScene>("PlayCutScene").Base<Host::Behaviour>();

::Behaviour* PlayCutScene::GetBehaviour() const {
    return behaviour_.Get();
}

void PlayCutScene::SetBehaviour(::Behaviour* behaviour) {
    behaviour_ = behaviour;
}

void PlayCutScene::OnPlayCutSceneOutAnimEvent() {
    BRASK_PATCH_HOOK_VOID(PatchNo::PlayCutScene_OnPlayCutSceneOutAnimEvent);
    if (IsDestroyed()) return;
    if (auto* villager = dynamic_cast<NpcBehaviour*>(behaviour_.Get())) {
        villager->ShowBubbleTip(false);
        villager->ChangeState(Brask::GameEnum::UnitState::NavPath);
    }
    if (UIManager* ui = UIManager::I())
        ui->CloseView(gameObject());
    else
        gameObject()->world().Destroy(gameObject());
}
