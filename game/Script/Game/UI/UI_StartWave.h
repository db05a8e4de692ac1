// UI_StartWave: the start-wave panel of a wave's start zone, a scene object the zone shows while
// the hero stands in it. Its button hides the panel and marks the wave's map object activated,
// which completes an Activate task on it. Main thread.
#pragma once

#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Button.h"

class UI_StartWave : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    int ActorId() const { return _actorId; }
    void SetActorId(int id) { _actorId = id; }
    // The start button's work.
    void HandleButtonClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Ref<Host::Button> _startButton;  // set per panel
    int _actorId = 0;
};
