// Qor::ResourceManagement::BundleSourceMgr: the three source lists the bundle manager works from:
// the one packaged with the app (Local), the one saved on the device after the last finished
// update (Cached) and the server's current one (Remote, which the host sets). It reads Local and
// Cached at start, saves a checked copy of Remote after an update (a source updated in game only
// once all its bundles are on the device) and deletes the cached manifests of versions the server
// no longer lists. The saved list is named by the app version, which therefore must name a file.
// Main thread; files are read, written and deleted on pool threads.
#pragma once

#include <memory>
#include <string>

#include "host/routine/Task.h"

namespace Qor::ResourceManagement {

class BundleSourceManifest;

class BundleSourceMgr {
public:
    static constexpr const char* ManifestName = "manifest";
    static constexpr const char* DataName = "content";

    // Reads Local, then Cached.
    static Host::Task<> Init();
    // Writes the checked copy of Remote as the saved list (replacing it whole); with the flag set,
    // reads it back as Cached and pulls all its manifests. Errors are logged; the task never fails.
    static Host::Task<> SaveRemoteSourceManifestToCache(bool refreshCached = false);
    // Deletes the cached manifests of versions (or whole sources) Remote no longer lists, and the
    // saved lists of other app versions. Errors are logged; the task never fails.
    static Host::Task<> ClearExpiredCacheFiles();

    // None until the host sets it.
    static const std::shared_ptr<BundleSourceManifest>& Remote();
    static void SetRemote(std::shared_ptr<BundleSourceManifest> remote);
    // None before Init; afterwards never none.
    static const std::shared_ptr<BundleSourceManifest>& Local();
    static const std::shared_ptr<BundleSourceManifest>& Cached();

private:
    static Host::Task<> ReadLocalBundleSourceManifest();
    static Host::Task<std::shared_ptr<BundleSourceManifest>> ReadLocalBundleSourceManifest(std::string path);
    static Host::Task<> ReadCachedBundleSourceManifest();
    static Host::Task<std::shared_ptr<BundleSourceManifest>> ReadCachedBundleSourceManifest(std::string path);
    // The manifest cache root, "/sourceManifest_" and the app version with '.' made '_'. Throws
    // std::invalid_argument when the version would not name a file in that folder.
    static std::string GetCachedSourceManifestPath();
    static Host::Task<std::shared_ptr<BundleSourceManifest>> GetValidRemoteBundleSourceManifest();
};

}  // namespace Qor::ResourceManagement
