// Vyn::SDKAuthRefreshManager: keeps the account and character tokens fresh while the game runs.
// Every 1800 s of foreground time it refreshes the account token at the auth service and then
// authorizes the current character again at the gateway. It never reports to anyone: a failure
// leaves the tokens as they were and the next tick tries again. One per running host; main thread.
#pragma once

#include <optional>
#include <string>

#include "host/base/Any.h"

namespace Vyn {

class SDKAuthRefreshManager {
public:
    // Seconds of foreground time between two refreshes.
    static constexpr float refreshInterval = 1800;
    static constexpr const char* timerId = "TimerId_AuthRefreshManager";

    // The running host's manager, made on first use; null without a host.
    static SDKAuthRefreshManager* Instance();

    // Registers the repeating refresh timer (main-thread callback); a second Init replaces it, so
    // the interval starts again and one timer stays.
    void Init();
    // Unregisters the timer.
    void Stop();
    // True once Init has registered the timer.
    bool isInit = false;

    // One refresh, the timer's action: the account token first (nothing without one).
    void RefreshAccountToken();
    void RefreshAccountTokenCallback(bool success, const std::string& message, const std::optional<std::string>& data);
    // The character authorization of the current character with the fresh account token.
    void RefreshCharacterToken();
    void RefreshCharacterTokenCallback(bool success, const std::string& message, const Host::Any& data);
};

}  // namespace Vyn
