// Vyn::Utils::CacheCleaner: clears the services client's caches on the app's request (the HTTP
// response cache, the log files, the avatar images) and measures what they take. Offered to the
// app; nothing in the client calls it. Each step logs its outcome through the client's log. Main
// thread.
#pragma once

#include <cstdint>
#include <string>

namespace Vyn::Utils {

class CacheCleaner {
public:
    static constexpr const char* kAvatarFolder = "VynAvatarCache";
    static constexpr const char* kAvatarFolderNew = "VynAvatarCacheNew";

    static void CleanAllCache();
    // The HTTP client keeps no response cache: nothing to clear.
    static void CleanHttpCache();
    // Deletes the log folder when the log file cache exists.
    static void CleanLogCache();
    // Deletes both avatar folders of the temporary-cache folder, where they exist.
    static void CleanAvatarCache();
    // The HTTP response cache (0: there is none) and the newer avatar folder, in bytes.
    static std::int64_t GetTotalCacheSize();
    // The lengths of every file under `path`; what was counted before a failure.
    static std::int64_t GetDirectorySize(const std::string& path);
};

}  // namespace Vyn::Utils
