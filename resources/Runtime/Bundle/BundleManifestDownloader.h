// Qor::ResourceManagement::BundleManifestDownloader: the manifest of one bundle source at one
// version, from the app package (no version), the manifest cache folder, or the server (then kept in
// the cache folder); every manifest obtained stays in memory per (source, version). Source names and
// versions name cache files, so a name holding a path separator, "..", NUL or an absolute start is
// refused, and only a decimal version names a file. BundleManifestRequest wraps one pull as a
// pollable object, and its wait object lets a routine wait for it. The manifests held belong to the
// running host. Main thread, except DeleteFiles, which may run on a pool thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/routine/AsyncOperation.h"
#include "host/routine/Task.h"

namespace Qor::ResourceManagement {

class BundleManifest;

class BundleManifestDownloader {
public:
    // Fails with std::invalid_argument "sourceName cannot be null or empty." for an empty name (and
    // for a name that could leave the cache folder). A null version is "". Gets of one (source,
    // version) that overlap share one pull.
    static Host::Task<std::shared_ptr<BundleManifest>> Get(std::string sourceName, std::optional<std::string> version);
    // Forgets and deletes every cached manifest of the source, or one version's.
    static void Delete(const std::string& sourceName);
    static void Delete(const std::string& sourceName, const std::string& version);
    // The two halves of Delete: forgetting what the running host holds in memory (main thread),
    // and deleting the cache files (any thread). No version: every version of the source.
    static void Forget(const std::string& sourceName, const std::optional<std::string>& version);
    static void DeleteFiles(const std::string& sourceName, const std::optional<std::string>& version);
    // Deletes the whole cache folder, then Dispose.
    static void Clear();
    // Forgets every manifest held in memory.
    static void Dispose();

    // True for a name that stays inside the folder it names a file in.
    static bool IsSafeSourceName(std::string_view sourceName);
    // Digits only (at most 18): a version that may name a cache file and parses as an integer.
    static bool IsDecimalVersion(std::string_view version);
};

class BundleManifestRequestAsyncOperation;

class BundleManifestRequest : public std::enable_shared_from_this<BundleManifestRequest> {
public:
    static std::shared_ptr<BundleManifestRequest> Get(std::string sourceName, std::string version = "");
    BundleManifestRequest(std::string sourceName, std::string version);

    // Starts one pull and gives the object that waits for it.
    std::shared_ptr<BundleManifestRequestAsyncOperation> Send();
    bool isDone() const { return m_IsDone; }
    // The manifest; null until the pull succeeded.
    const std::shared_ptr<BundleManifest>& data() const { return m_BundleManifest; }
    const std::string& SourceName() const { return m_SourceName; }
    const std::string& Version() const { return m_Version; }

private:
    static Host::Task<> Pull(std::shared_ptr<BundleManifestRequest> self);

    std::string m_SourceName;
    std::string m_Version;
    bool m_IsDone = false;
    std::shared_ptr<BundleManifest> m_BundleManifest;
};

class BundleManifestRequestAsyncOperation : public Host::AsyncOperation {
public:
    explicit BundleManifestRequestAsyncOperation(std::shared_ptr<BundleManifestRequest> request)
        : request(std::move(request)) {}
    bool IsDone() const override { return request->isDone(); }
    std::shared_ptr<BundleManifestRequest> request;
};

}  // namespace Qor::ResourceManagement
