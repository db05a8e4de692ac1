// Host::Caching: the bundle cache on disk. One folder per cached version,
// <cache>/<URL file name without extension>/<32-digit hash>/, holding the bundle as "__data" and its
// record as "__info": four lines ("-1", the time the version was last used in ten-second units
// since 1970-01-01 UTC, "1", "__data"), each ended by a line feed. A version is cached when both
// files are there. At start-up (the first use, or Reset) versions unused for longer than the
// expiration delay are deleted. Any thread; the cache's settings are guarded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/base/DateTime.h"
#include "host/base/Hash128.h"

namespace Host {

// The cache a caller writes into: its folder, whether it can be used, whether its start-up
// clean-up has finished, and how long (seconds) an unused version is kept.
struct Cache {
    std::string path;
    bool valid = false;
    bool ready = false;
    std::int64_t expirationDelay = 0;
};

class Caching {
public:
    // 150 days, in seconds.
    static constexpr std::int64_t kDefaultExpirationDelay = 150LL * 24 * 60 * 60;

    // The current cache; the first call sets it up under Folders::TemporaryCache()/"BundleCache".
    static Cache CurrentCacheForWriting();
    // Points the cache at `path` (made when missing) and runs the start-up clean-up there.
    static void Reset(const std::string& path, std::int64_t expirationDelaySeconds = kDefaultExpirationDelay);
    // Changes the delay of the current cache; versions are checked against it at the next start-up.
    static void SetExpirationDelay(std::int64_t seconds);
    // Holds the cache not ready (tests of callers that wait for it); Reset makes it ready again.
    static void SetReadyForTesting(bool ready);

    // The version's folder under the current cache; empty for an invalid hash.
    static std::string VersionFolder(std::string_view url, const Hash128& hash);
    static bool IsVersionCached(std::string_view url, const Hash128& hash);
    // Stamps the version's record with the current time; false when the version is not cached.
    static bool MarkAsUsed(std::string_view url, const Hash128& hash);

    // The record of a version used at `utc`, and the use time read back from a record (none when
    // the text is not such a record).
    static std::string InfoText(DateTime utc);
    static bool ReadInfoTime(std::string_view infoText, std::int64_t* tenSecondUnits);
    // `utc` in the record's unit: whole ten-second spans since 1970-01-01 UTC.
    static std::int64_t InfoTimestamp(DateTime utc);

    static constexpr const char* kDataFile = "__data";
    static constexpr const char* kInfoFile = "__info";
};

}  // namespace Host
