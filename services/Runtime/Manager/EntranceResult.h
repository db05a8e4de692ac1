// sdkvyn::Runtime::Manager::EntranceResult: the gateway's entrance read into a record (where and
// how the game connects, its versions, the maintenance window, the services configuration).
// Plain values; any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdkvyn::Runtime::Manager {

struct BundleSourceItem {
    std::string Name;
    std::int32_t UpdateType = 0;
    std::string Version;
};

struct EntranceResult {
    std::string BattleReportCdnUrl;
    std::string BundleId;
    std::vector<BundleSourceItem> BundleSource;
    std::string CdnUrl;
    std::string Channel;
    std::string ClientIp;
    std::string ClientVersion;
    std::string DownloadUrl;
    std::string FlagDebug;
    std::string GateAddr;
    std::int32_t Hotfix = 0;
    std::string IsoCode;
    std::string MinCompatibleVersion;
    std::int64_t MtEndAtTs = 0;
    std::string MtReason;
    std::int64_t MtStartAtTs = 0;
    std::int64_t NowTs = 0;
    std::int64_t OpenTs = 0;
    std::string RemoteDynResVersion;
    std::string ResVersion;
    // A JSON text of its own.
    std::string SdkConfig;
    std::int64_t ServerNowTsMillisecond = 0;
    std::string Sign;

    // Reads the keys it knows from an object; absent keys stay empty, other keys are ignored.
    // Throws std::exception for a known key of the wrong kind.
    static EntranceResult FromJson(const nlohmann::json& object);
};

}  // namespace sdkvyn::Runtime::Manager
