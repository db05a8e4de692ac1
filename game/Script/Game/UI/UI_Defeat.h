// UI_Defeat: the "Defeat" view that opens when the hero or the statue falls. While it is shown
// the game stands still and the map is in defeat, so no second view opens; its button resumes
// play, revives the hero and, while the chain's current task is a defence, restarts the statue's
// defence; with a current task it sends the defeat to analytics. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class MapManager;
class ITask;

class UI_Defeat : public Host::Behaviour {
public:
    // The view's button: time runs again, the defeat flag clears, the hero is revived, a defence
    // under way restarts, "AthenaDefeat" or "PlayerDieDefeat" is sent, the view closes.
    void OnClickTouchBtn();

protected:
    void Awake() override;

private:
    // The statue named by the current Defend task's row defends again from the start.
    static void RestartDefence(MapManager* map, const ITask& task);
    static const Host::TypeRegistration reflection_;
};
