// Vyn::HotUpdateLoader: the services client's self-update. At start it verifies the stored code
// package ("<persistent>/vyn/hotupdate/Vyn.HotUpdate.dll.bytes") against its Ed25519 signature,
// loads exactly the bytes it verified and calls its entry "Vyn.HotUpdate.HotUpdateManager.Start";
// after service discovery it asks the hot-update endpoint for the version this client should run
// and, when it differs from the recorded one, downloads, checks and stores the new package, which
// takes effect at the next start. One per running host; main thread (file and package work runs
// on the pool). Every operation logs its failures and answers false; none throws.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/base/Bytes.h"
#include "host/base/CodePackage.h"
#include "host/routine/Task.h"
#include "services/Runtime/Core/HotUpdateResVersionManager.h"

namespace Vyn {

// A package that ships with the app, loaded when no stored one exists.
class IHotUpdateOriginLoader {
public:
    virtual ~IHotUpdateOriginLoader() = default;
    // The package's bytes; none or empty when the app has none. What it throws reaches the loader.
    virtual Host::Task<std::optional<Host::Bytes>> GetOriginDllBytes() = 0;
    // The package's Ed25519 signature under the deployment's key (as for a downloaded package); a
    // package without one is refused like any other. What it throws reaches the loader.
    virtual Host::Task<std::optional<Host::Bytes>> GetOriginDllSignature() { co_return std::nullopt; }
};

class HotUpdateLoader : public std::enable_shared_from_this<HotUpdateLoader> {
public:
    static constexpr const char* kPackageFileName = "Vyn.HotUpdate.dll.bytes";
    static constexpr const char* kEntryType = "Vyn.HotUpdate.HotUpdateManager";
    static constexpr const char* kEntryMethod = "Start";
    static constexpr int kCheckTimeoutSeconds = 30;

    // The running host's loader (made on first use); null without a host.
    static HotUpdateLoader* Instance();
    HotUpdateLoader();

    // The version of the stored package as read at the first check of this run (see
    // SlientDownloadDll).
    std::optional<HotUpdateResVersionManager::VersionInfo> _hotupdateResVersion;
    // "<persistent>/vyn/hotupdate", fixed when the loader is made.
    std::string UpdateDllPath;
    // The app's packaged package; none: the fallback only logs.
    std::shared_ptr<IHotUpdateOriginLoader> OriginLoader;

    // Loads and starts the stored package: true only when a package was loaded and its entry was
    // looked up (whatever the entry did). No stored package: the origin package is loaded instead
    // and the answer is still false. A package without a valid signature is not loaded.
    Host::Task<bool> LoadLocalDll();
    // Loads and starts the origin package when its signature holds; what GetOriginDllBytes and
    // GetOriginDllSignature throw reaches the caller.
    Host::Task<bool> LoadOriginDll();
    // The package loaded from `dllBytes` on the pool; null (logged) for no bytes or a refusal.
    Host::Task<std::shared_ptr<Host::CodePackage>> LoadAssemblyAsync(Host::Bytes dllBytes);
    // Looks up and calls the entry; a missing entry is skipped, what it throws is logged.
    void InvokeHotUpdateMethod(const std::shared_ptr<Host::CodePackage>& updateAssembly);
    // The whole file (none, logged, when there is none), capped at the settings' size.
    static Host::Task<std::optional<Host::Bytes>> ReadFileBytesAsync(std::string filePath);
    // Writes the file whole under a temporary name and renames it into place.
    static Host::Task<> WriteAllBytesAsync(std::string filePath, Host::Bytes bytes);

    // The version check and download: true when the device has the server's version already or
    // a new package was stored. A version older than the recorded one is refused (logged, nothing
    // downloaded) unless the settings allow a downgrade.
    Host::Task<bool> SlientDownloadDll();
    // The server's version record; none for a failure status or JSON null. Transport, time-out and
    // JSON errors are thrown.
    Host::Task<std::optional<HotUpdateResVersionManager::VersionInfo>> CheckServerNewestUpdate(std::string sdkVersion);
    // Downloads, checks and stores the package and records `resVersion`: true when it was stored.
    // A package that a later one replaced (the history beside the package) is refused, whatever
    // version it is offered as; the history is written before the package.
    Host::Task<bool> DownloadUpdate(std::string downloadUrl, std::string resVersion);

    // The version the check sends: a leading "v" or "V" dropped and the rest trimmed, for versions
    // of 3 characters or more ("v5.8.7-1" -> "5.8.7-1"; "V1" stays).
    static std::string RequestVersion(const std::string& version);

    std::string PackagePath() const;
    std::string SignaturePath() const;
    std::string HistoryPath() const;
};

}  // namespace Vyn
