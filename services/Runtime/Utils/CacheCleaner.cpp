#include "services/Runtime/Utils/CacheCleaner.h"

#include <filesystem>
#include <system_error>

#include "host/base/CaughtException.h"
#include "host/storage/Folders.h"
#include "services/Runtime/Utils/LogCache.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils {

namespace fs = std::filesystem;

namespace {
void Log(const std::string& message) {
    if (LogUtil* log = LogUtil::I()) log->Log(message);
}

// Runs `step`; what it throws is logged after `failure`.
template <typename F>
void Guarded(const char* failure, F&& step) {
    try {
        step();
    } catch (...) {
        Log(failure + Host::CaughtException::Current().message);
    }
}

std::string AvatarFolder(const char* name) {
    return Host::Folders::TemporaryCache() + "/" + name;
}
}  // namespace

void CacheCleaner::CleanAllCache() {
    Guarded("CacheCleaner - CleanAllCache failed: ", [] {
        CleanHttpCache();
        CleanLogCache();
        CleanAvatarCache();
        Log("CacheCleaner - CleanAllCache successfully.");
    });
}

void CacheCleaner::CleanHttpCache() {}

void CacheCleaner::CleanLogCache() {
    Guarded("CacheCleaner - CleanLogCache failed: ", [] {
        auto cache = LogCache::Existing();
        if (!cache) return;
        cache->ClearAllLog();
        Log("CacheCleaner - Log cache cleared successfully");
    });
}

void CacheCleaner::CleanAvatarCache() {
    Guarded("CacheCleaner - CleanAvatarCache failed: ", [] {
        for (const char* name : {kAvatarFolder, kAvatarFolderNew}) {
            const std::string folder = AvatarFolder(name);
            if (fs::exists(folder)) fs::remove_all(folder);
        }
        Log("CacheCleaner - Avatar cache cleared successfully");
    });
}

std::int64_t CacheCleaner::GetTotalCacheSize() {
    std::int64_t total = 0;
    Guarded("CacheCleaner - GetTotalCacheSize failed: ", [&] {
        const std::string folder = AvatarFolder(kAvatarFolderNew);
        if (fs::exists(folder)) total += GetDirectorySize(folder);
    });
    return total;
}

std::int64_t CacheCleaner::GetDirectorySize(const std::string& path) {
    std::int64_t total = 0;
    Guarded(("CacheCleaner - GetDirectorySize failed for " + path + ": ").c_str(), [&] {
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size());
    });
    return total;
}

}  // namespace Vyn::Utils
