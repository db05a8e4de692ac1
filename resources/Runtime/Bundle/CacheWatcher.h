// Qor::ResourceManagement::CacheWatcher: the bundle cache read once at start-up, so that asking
// whether a bundle version is there costs no disk access. It keeps the hashes whose data file is
// complete (cached) and those with a partial one or a download running (downloading), answers from
// them once its scan has finished (valid), and until then, or where no scan runs, asks the host's
// cache and the disk. The sets are guarded, so the streaming scan may ask Exists from a pool thread;
// everything else runs on the main thread.
#pragma once

#include <string>
#include <string_view>

#include "host/routine/Task.h"

namespace Qor::ResourceManagement {

class CacheWatcher {
public:
    static constexpr const char* kCollectSyncKey = "CacheWatcherCollectSync";

    // Takes the host cache's folder and scans it (on a pool thread unless the preference
    // "CacheWatcherCollectSync" is 1). The argument changes nothing.
    static Host::Task<> Start(bool initFromCacheSync = false);
    // Cancels a running scan.
    static void Stop();
    // Stop, forget everything: queries go to the host's cache and the disk again.
    static void Release();

    static bool Ready();
    static bool Valid();

    static bool IsVersionCached(std::string_view hash);
    // For a bundle's cache data file path (…/hash/__data): the hash from the path and whether the
    // data file is there. An empty path throws std::invalid_argument "Invalid cache file path".
    static bool IsVersionCached(std::string_view cacheFilePath, std::string& hash, bool& dataExists);
    static bool Exists(std::string_view hash);
    static bool Contains(std::string_view hash);
    static void MarkCached(std::string_view hash);
    static void MarkDownloading(std::string_view hash);
    // <cache>/hash/hash/__data.
    static std::string GetCacheFilePath(std::string_view hash);
};

}  // namespace Qor::ResourceManagement
