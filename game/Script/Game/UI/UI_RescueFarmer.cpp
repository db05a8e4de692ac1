/*
 * Runs a rescue action handed over in a request and then opens the talk cut-in for the same
 * villager. The request fills the action and the villager; the button, wired in Awake, uses both
 * on a click.
 */
#include "game/Script/Game/UI/UI_RescueFarmer.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/PlayCutScene.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_RescueFarmer::reflection_ =
    Host::RegisterType<UI_RescueFarmer>("UI_RescueFarmer")
        .Base<Host::Behaviour>()
        .Field("_rescueButton", &UI_RescueFarmer::_rescueButton, Host::Visibility::Private);

void UI_RescueFarmer::Awake() {
    if (Host::Button* button = _rescueButton.Get()) button->onClick().Add(this, [this] { HandleRescueButtonClick(); });
}

void UI_RescueFarmer::OnDestroy() {
    // Awake registered its handler under this as the owner, so this removes it before the captured
    // pointer goes stale.
    if (Host::Button* button = _rescueButton.Get()) button->onClick().RemoveAll(this);
}

void UI_RescueFarmer::HandleRescueButtonClick() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_RescueFarmer_HandleRescueButtonClick);
    // The action destroys this view; what follows uses only copies.
    const Host::Ref<::NpcBehaviour> villager = NpcBehaviour;
    if (const std::function<void()> action = OnRescueButtonClick) action();
    UIManager* ui = UIManager::I();
    Host::GameObject* view = ui ? ui->OpenView("PlayCutScene") : nullptr;
    // A missing manager, view or component ends the click quietly after the action has run.
    if (auto* cut = view ? view->GetComponent<PlayCutScene>() : nullptr) cut->SetBehaviour(villager.Get());
}

void UI_RescueFarmer::OnRequested(const Brask::Domain::ViewRequest& request) {
    OnRescueButtonClick = request.onAction;
    // Without an owner in the request the villager reference becomes null.
    NpcBehaviour = request.owner ? request.owner->GetComponent<::NpcBehaviour>() : nullptr;
}
