// Vyn::SDKAppInfo: the start-up arguments the app gives the services client's hub. The hub's
// start-up keeps the last ones for the running host, where the uploads read the game id and
// version that make the client id. Current: any thread; Use: the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/Runtime/Utils/Names.h"

namespace Vyn {

// The file server's settings the app gives (SDKFileServer::FileServerConfig).
struct SDKFileServerConfig {
    // Seconds an avatar stays fresh when the server's headers give no expiry; -1: not set.
    std::int64_t AvatarExpireDuration = -1;
};

struct SDKAppInfo {
    SDKAppInfo() = default;
    SDKAppInfo(std::string gameId, std::string gameVersion)
        : GameId(std::move(gameId)), GameVersion(std::move(gameVersion)) {}

    std::string GameId;
    std::string GameVersion;
    std::string ClientKey;
    Names::Env Env = Names::Env::gold;
    // Up to three base addresses of the name service; a blank one is left out.
    std::string NameAddress;
    std::string NameAddress2;
    std::string NameAddress3;
    // Content-delivery hosts to probe.
    std::optional<std::vector<std::string>> CDNUrls;
    bool IsPublishedOnMainland = false;
    // The push channel's key and secret (the secret is never logged).
    std::optional<std::string> BaiduSppAppKey;
    std::optional<std::string> BaiduSppAppSec;
    std::string WindowsBundleId;
    // Zero: no time-out.
    std::chrono::milliseconds InitTimeOut{0};
    std::optional<SDKFileServerConfig> FileServerConfig;

    // The game id, ":" and the game version.
    std::string ClientId() const { return GameId + ":" + GameVersion; }

    // The running host's arguments; none before they were given.
    static std::optional<SDKAppInfo> Current();
    static void Use(SDKAppInfo info);
};

}  // namespace Vyn
