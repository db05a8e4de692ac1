/*
 * Walks the folder once to collect the distinct write targets, then clears the temporaries target
 * by target, so that this code deletes nothing while the directory is still being listed.
 */
#include "resources/Runtime/Utility/StaleTemporaries.h"

#include <filesystem>
#include <set>

#include "host/storage/AtomicFile.h"

namespace Qor {

std::size_t RemoveStaleTemporariesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::set<std::string> targets;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Cuts at the last ".tmp", so a temporary named a.tmp.tmp7 would give the target a.tmp.
        if (Host::IsAtomicTemporary(name)) targets.insert(name.substr(0, name.rfind(".tmp")));
    }
    std::size_t removed = 0;
    for (const auto& target : targets) removed += Host::RemoveStaleTemporaries((fs::path(folder) / target).string());
    return removed;
}

}  // namespace Qor
