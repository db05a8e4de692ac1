// SavableComponentHelperManager: the helper object that lives across scene loads and saves every
// savable component when the app quits, is paused or loses focus; each save is complete when the
// host's callback returns. One per host: a second one destroys its own object. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/routine/Routine.h"

class SavableComponentHelperManager : public Host::Behaviour {
public:
    // The helper object's component: the one known, else an active one of the loaded scenes, else
    // a new object "SavableComponentHelperManager" kept across scene loads. Null when no host runs.
    static SavableComponentHelperManager* Instance();

    // Waits one frame, then starts the load-all without waiting for it.
    void StartDelayedInitialize();

protected:
    void Awake() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    Host::Routine DelayedInitialize();
};
