// UI_Defeat: the "Defeat" view that opens when the hero or the statue falls. While it is shown
// the game stands still and the map is in defeat, so no second view opens; its button resumes
// play and revives the hero. Restarting the statue's defence during a defend task comes with the
// task chain. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class UI_Defeat : public Host::Behaviour {
public:
    // The view's button: time runs again, the defeat flag clears, the hero is revived, the view
    // closes.
    void OnClickTouchBtn();

protected:
    void Awake() override;

private:
    static const Host::TypeRegistration reflection_;
};
