// Vyn::V3SDKManager: the services client's hub, one per running host. So far it installs the pump
// of the main-thread queue: a persistent object "VYNCoroutineMgr" with the routine host component,
// and on it a routine that runs VynThreadMgr::FixedUpdate every 0.1 s of scaled game time. Main
// thread.
#pragma once

#include "host/loop/EngineContext.h"
#include "host/routine/Routine.h"

namespace Vyn {

class V3SDKManager {
public:
    static constexpr const char* Version = "v5.8.7-1";
    // Seconds of scaled game time between two pumps.
    static constexpr float UpdateFrequency = 0.1f;

    // The running host's hub, made on first use; null when no host runs.
    static V3SDKManager* Instance();
    // The same hub.
    static V3SDKManager* Manager() { return Instance(); }
    explicit V3SDKManager(Host::EngineContext& engine);

    // Installs the pump once per host: later calls only log "already has register update". A
    // failure is logged and leaves it to the next call.
    void RegisterUpdate();
    bool HasRegisterUpdate() const { return hasRegisterUpdate_; }

    // The app's switch for the services client's console log.
    static void SetInternalLogEnable(bool enable);

private:
    static Host::Routine Pump();
    bool hasRegisterUpdate_ = false;
};

}  // namespace Vyn
