// Vyn::SDKAppInfo: the start-up arguments the app gives the services client. So far the least
// its uploads read: the game id and version that make the client id, kept for the running host
// until the hub's start-up keeps them itself. Current: any thread; Use: the main thread.
#pragma once

#include <optional>
#include <string>

namespace Vyn {

struct SDKAppInfo {
    std::string GameId;
    std::string GameVersion;

    // The game id, ":" and the game version.
    std::string ClientId() const { return GameId + ":" + GameVersion; }

    // The running host's arguments; none before they were given.
    static std::optional<SDKAppInfo> Current();
    static void Use(SDKAppInfo info);
};

}  // namespace Vyn
