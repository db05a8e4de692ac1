// UI_RescueFarmer: the "RescueFarmer" view over a villager waiting for rescue. Its button runs
// the villager's rescue action, then opens the talk cut-in for that villager. Main thread.
#pragma once

#include <functional>

#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Button.h"

class NpcBehaviour;

class UI_RescueFarmer : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    // The rescue button's work: the action, then "PlayCutScene" with the villager.
    void HandleRescueButtonClick();

    // Set by the villager that opens the view.
    std::function<void()> OnRescueButtonClick;
    Host::Ref<::NpcBehaviour> NpcBehaviour;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<Host::Button> _rescueButton;  // set per view template
};
