/*
 * Hides the start panel on a click and triggers the Activate task for the actor id that the last
 * request stored. The click handler is tied to the component's life: added in Awake, removed in
 * OnDestroy.
 */
#include "game/Script/Game/UI/UI_StartWave.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_StartWave::reflection_ =
    Host::RegisterType<UI_StartWave>("UI_StartWave")
        .Base<Host::Behaviour>()
        .Field("_startButton", &UI_StartWave::_startButton, Host::Visibility::Private)
        .Field("_actorId", &UI_StartWave::_actorId, Host::Visibility::Private);

void UI_StartWave::Awake() {
    if (Host::Button* button = _startButton.Get()) button->onClick().Add(this, [this] { HandleButtonClick(); });
}

void UI_StartWave::OnDestroy() {
    if (Host::Button* button = _startButton.Get()) button->onClick().RemoveAll(this);
}

void UI_StartWave::HandleButtonClick() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_StartWave_HandleButtonClick, _actorId);
    // Hiding comes first, so whatever the trigger sets off already finds the panel inactive.
    // Without a player manager the panel still hides.
    gameObject()->SetActive(false);
    if (PlayerManager* player = PlayerManager::I())
        player->taskDataManager.Trigger(static_cast<int>(Brask::GameEnum::TaskType::Activate), _actorId);
}

void UI_StartWave::OnRequested(const Brask::Domain::ViewRequest& request) {
    SetActorId(request.actorId);
}
