/*
 * Loads, combines, saves and prunes the lists of bundle sources in coroutines that hand disk work
 * to a pool. The lists sit in one per-engine record; the coroutines copy its pointers before they
 * wait and store new ones afterwards. Saving filters the remote list against what the device
 * holds, falls back to cached entries, and writes a stripped copy. The clean-up compares the
 * cached list with the remote one, so it has to run before a refreshing save replaces the cached
 * list and with it the record of the older versions.
 */
#include "resources/Runtime/Bundle/BundleSourceMgr.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/CaughtException.h"
#include "host/device/AppInfo.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/ResourceSettings.h"

namespace Qor::ResourceManagement {

namespace fs = std::filesystem;

namespace {

using ListPtr = std::shared_ptr<BundleSourceManifest>;

// Both the writer and the clean-up use this prefix: a saved list is recognised for deletion by it,
// so lists written under another prefix would be left on the device.
constexpr std::string_view kSavedListPrefix = "sourceManifest_";

// All three pointers start null. Readers treat a missing record like a null list, and setters drop
// the value when there is no record to hold it.
struct Lists {
    explicit Lists(Host::EngineContext&) {}
    ListPtr remote;
    ListPtr local;
    ListPtr cached;
};

Host::EngineLocal<Lists> g_lists;

// The accessors return references, so the "no record" case needs a null pointer that outlives the
// call; a temporary would dangle.
const ListPtr& NoList() {
    static const ListPtr none;
    return none;
}

std::string Described(const std::exception_ptr& error) {
    const auto caught = Host::CaughtException::Of(error, Host::WithStackTrace{});
    return caught.message + "\r\n" + caught.stackTrace;
}

// A copy of the list without the pulled manifests, for writing on a pool thread.
BundleSourceManifest Plain(const BundleSourceManifest& list) {
    // New BundleSource objects are made, so the pool thread shares none with the main thread.
    // Every entry must be non-null; GetValidRemoteBundleSourceManifest adds no null entry.
    BundleSourceManifest copy(static_cast<int>(list.sources.size()));
    for (const auto& source : list.sources) {
        auto plain = std::make_shared<BundleSource>();
        plain->name = source->name;
        plain->version = source->version;
        plain->update_type = source->update_type;
        plain->autoLoad = source->autoLoad;
        copy.sources.push_back(std::move(plain));
    }
    return copy;
}

// The cached manifests Remote no longer lists: a source with no version (none) loses all of them.
using Expired = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Example: a cached source with versions 1, 1, 2 against a remote one with 2, 3 gives a single
// entry for version 1. Version 2 is still listed, and 3 was never cached.
Expired ExpiredManifests(const ListPtr& cached, const ListPtr& remote) {
    Expired expired;
    if (!cached) return expired;
    for (const auto& source : cached->sources) {
        if (!source) continue;
        // The check sits inside the loop, so a missing remote list is an error only when there is
        // a cached source to compare. Throwing here keeps a remote list that was never set from
        // being read as "everything has expired".
        if (!remote) throw std::runtime_error("The remote source list is not set");
        const auto current = remote->Get(source->name);
        // A disabled source counts as a removed one: its entry has no version and stands for all
        // its manifests.
        if (!current || current->update_type == UpdateType::UpdateDisabled) {
            expired.emplace_back(source->name, std::nullopt);
            continue;
        }
        const auto listed = current->SplitVersions();
        std::set<std::string> seen;
        for (const auto& version : source->SplitVersions()) {
            // A version repeated in the cached list is handled once, so it cannot be forgotten and
            // deleted twice.
            if (!seen.insert(version).second) continue;
            if (std::find(listed.begin(), listed.end(), version) == listed.end())
                expired.emplace_back(source->name, version);
        }
    }
    return expired;
}

// The start's clean-up of the manifest cache: the temporaries killed saves left beside the saved
// lists and in the sources' folders of cached manifests.
void RemoveKilledSaves(const std::string& root) {
    // Only the root and its direct subfolders are swept. Listing uses the error code, so a root
    // that does not exist yet just ends the loop.
    Host::RemoveStaleTemporariesIn(root);
    std::error_code ec;
    for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_directory(ec)) Host::RemoveStaleTemporariesIn(it->path().string());
}

// The clean-up's file work: the expired cached manifests, then the saved lists of other app
// versions.
void ClearExpired(const Expired& expired, const std::string& root, const std::string& keep) {
    // Manifests go first. If one of these deletions throws, no saved list has been touched yet.
    for (const auto& [source, version] : expired) BundleManifestDownloader::DeleteFiles(source, version);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    // Paths are collected before anything is deleted, because whether a directory iterator notices
    // entries removed during the walk is unspecified.
    std::vector<fs::path> saved;
    for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // An empty keep equals no file name, so then every regular file with the prefix is
        // collected.
        if (name.starts_with(kSavedListPrefix) && name != keep && it->is_regular_file(ec)) saved.push_back(it->path());
    }
    // An error ends the loop just as reaching the end does. Throwing here means no saved list is
    // deleted on the strength of a partial listing.
    if (ec) throw fs::filesystem_error("Cannot list the manifest cache", root, ec);
    for (const auto& path : saved) {
        // A file that has already gone is no error: remove returns false and leaves the code
        // clear.
        fs::remove(path, ec);
        if (ec) throw fs::filesystem_error("Cannot delete a saved source list", path, ec);
    }
}

}  // namespace

// The reference points into the record and follows later changes. Code that waits in between
// should copy the pointer, as the coroutines here do.
const ListPtr& BundleSourceMgr::Remote() {
    const Lists* lists = g_lists.Peek();
    return lists ? lists->remote : NoList();
}

void BundleSourceMgr::SetRemote(ListPtr remote) {
    if (Lists* lists = g_lists.Get()) lists->remote = std::move(remote);
}

const ListPtr& BundleSourceMgr::Local() {
    const Lists* lists = g_lists.Peek();
    return lists ? lists->local : NoList();
}

const ListPtr& BundleSourceMgr::Cached() {
    const Lists* lists = g_lists.Peek();
    return lists ? lists->cached : NoList();
}

// The two reads run one after the other: the cached read starts when the local one has finished.
Host::Task<> BundleSourceMgr::Init() {
    auto local = ReadLocalBundleSourceManifest();
    co_await local;
    auto cached = ReadCachedBundleSourceManifest();
    co_await cached;
}

Host::Task<> BundleSourceMgr::ReadLocalBundleSourceManifest() {
    auto read = ReadLocalBundleSourceManifest(BundleUtility::GetInternalPath(BundleUtility::SourceManifest));
    ListPtr list = co_await read;
    // A failed read becomes an empty list, so users of Local need not tell failure from "no
    // sources".
    if (!list) list = std::make_shared<BundleSourceManifest>();
    if (Lists* lists = g_lists.Get()) lists->local = std::move(list);
}

Host::Task<ListPtr> BundleSourceMgr::ReadLocalBundleSourceManifest(std::string path) {
    std::shared_ptr<Host::WebRequest> request = Host::WebRequest::Get(path);
    // A throwing Send is only logged; the state check after the wait decides the result.
    try {
        request->Send();
    } catch (...) {
        D::Error(Described(std::current_exception()));
    }
    auto wait = Host::WaitForAsync(request);
    co_await wait;
    if (request->State() != Host::WebRequestState::Finished || !request->IsSuccess()) {
        D::Error("Failed to load bundleSource manifest: " + path + ", " + request->Error());
        co_return nullptr;
    }
    co_return ListPtr(BundleSourceManifest::Deserialize(request->Data()));
}

Host::Task<> BundleSourceMgr::ReadCachedBundleSourceManifest() {
    std::string path;
    // An app version that cannot name a file makes this throw. The path then stays empty, the
    // lookup below is skipped, and Cached becomes an empty list.
    try {
        path = GetCachedSourceManifestPath();
    } catch (...) {
        D::Error(Described(std::current_exception()));
    }
    ListPtr list;
    std::error_code ec;
    // Before the file is looked for: a save killed before its rename left only its temporary.
    auto sweep = Host::RunOnPool([root = BundleUtility::ManifestCache()] { RemoveKilledSaves(root); });
    co_await sweep;
    // With the error code, a failed existence check counts as "no saved list" and does not throw.
    if (!path.empty() && fs::exists(path, ec)) {
        if (D* d = D::I())
            DExtensions::Log(*d, "Cached bundleSource manifest path: " + path, "ReadCachedBundleSourceManifest");
        auto read = ReadCachedBundleSourceManifest(path);
        list = co_await read;
    }
    if (!list) list = std::make_shared<BundleSourceManifest>();
    if (Lists* lists = g_lists.Get()) lists->cached = std::move(list);
}

Host::Task<ListPtr> BundleSourceMgr::ReadCachedBundleSourceManifest(std::string path) {
    // Exceptions are caught inside the pool work, so an unreadable list is logged and comes back
    // as null, which the caller turns into an empty list.
    auto read = Host::RunOnPool([path]() -> ListPtr {
        try {
            std::error_code ec;
            if (!fs::exists(path, ec)) return nullptr;
            return ListPtr(BundleSourceManifest::Deserialize(path));
        } catch (...) {
            D::Error(Described(std::current_exception()));
            return nullptr;
        }
    });
    co_return co_await read;
}

std::string BundleSourceMgr::GetCachedSourceManifestPath() {
    // A non-empty version in the settings wins over the app's own. Example: "1.2.3" gives the file
    // name "sourceManifest_1_2_3".
    const auto settings = ResourceSettings::Get();
    std::string version = settings && !settings->appVersion.empty() ? settings->appVersion : Host::AppInfo::Version();
    std::replace(version.begin(), version.end(), '.', '_');
    const std::string name = std::string(kSavedListPrefix) + version;
    // The whole name is checked, after the dots are replaced, because it is joined to the cache
    // root without further checks.
    if (!BundleManifestDownloader::IsSafeSourceName(name))
        throw std::invalid_argument("The app version '" + version + "' cannot name the saved source list");
    return BundleUtility::ManifestCache() + "/" + name;
}

// Chooses for each remote source the entry to record. Example: remote Main is at 5, updated in
// game, with a bundle missing. If cached Main at 4 is also updated in game and complete, 4 is
// recorded; if not, Main is left out.
Host::Task<ListPtr> BundleSourceMgr::GetValidRemoteBundleSourceManifest() {
    // These copies keep both lists alive across the waits, even if SetRemote or a re-read replaces
    // the stored pointers meanwhile.
    const ListPtr remote = Remote();
    if (!remote) throw std::runtime_error("The remote source list is not set");
    const ListPtr cached = Cached();
    auto pullRemote = remote->PullManifest(UpdateType::UpdateInGame);
    co_await pullRemote;
    // The cached list is pulled too, since its entries can serve as the fallback below.
    if (cached) {
        auto pullCached = cached->PullManifest(UpdateType::UpdateInGame);
        co_await pullCached;
    }
    auto valid = std::make_shared<BundleSourceManifest>();
    for (const auto& source : remote->sources) {
        if (!source || source->update_type == UpdateType::UpdateDisabled) continue;
        // Sources with any other enabled update type are taken as they are, with no check for
        // their bundles.
        if (source->update_type != UpdateType::UpdateInGame ||
            BundleManager::IsAllBundlesInPackOrCached(source.get())) {
            valid->sources.push_back(source);
            continue;
        }
        const auto previous = cached ? cached->Get(source->name) : nullptr;
        if (previous && previous->update_type == UpdateType::UpdateInGame &&
            BundleManager::IsAllBundlesInPackOrCached(previous.get()))
            valid->sources.push_back(previous);
    }
    co_return valid;
}

Host::Task<> BundleSourceMgr::SaveRemoteSourceManifestToCache(bool refreshCached) {
    std::exception_ptr failure;
    try {
        // Working out the path first makes an unusable version fail before any manifest is pulled.
        const std::string path = GetCachedSourceManifestPath();
        auto validate = GetValidRemoteBundleSourceManifest();
        const ListPtr valid = co_await validate;
        // The plain copy is made while the lambda is built, on the calling thread, so the pool
        // gets its own list by value. The folder is created first because the first save may find
        // none.
        auto write = Host::RunOnPool([path, list = Plain(*valid)] {
            fs::create_directories(fs::path(path).parent_path());
            BundleSourceManifest::Serialize(path, list);
        });
        co_await write;
        if (refreshCached) {
            // Reading the file back makes Cached reflect what was really written, fallbacks
            // included, and not the remote list.
            auto reread = ReadCachedBundleSourceManifest();
            co_await reread;
            if (const ListPtr cached = Cached()) {
                auto pull = cached->PullManifest();
                co_await pull;
            }
        }
    } catch (...) {
        // The exception is held and logged after the handler, so the coroutine ends normally and
        // its caller sees no failure.
        failure = std::current_exception();
    }
    if (failure) D::Error("Save remote source manifest to cache failed: " + Described(failure));
}

Host::Task<> BundleSourceMgr::ClearExpiredCacheFiles() {
    std::exception_ptr failure;
    try {
        const ListPtr cached = Cached();
        const ListPtr remote = Remote();
        const std::string root = BundleUtility::ManifestCache();
        // The saved list of this app version stays: the save after the clean-up replaces it whole,
        // and until then it is the device's only record of the finished update.
        std::string keep;
        try {
            keep = fs::path(GetCachedSourceManifestPath()).filename().string();
        } catch (const std::invalid_argument&) {
        }
        Expired expired = ExpiredManifests(cached, remote);
        // This loop must come before the next statement, which moves the entries into the pool
        // work and leaves nothing here to go through.
        for (const auto& [source, version] : expired) BundleManifestDownloader::Forget(source, version);
        auto clear = Host::RunOnPool([expired = std::move(expired), root, keep] { ClearExpired(expired, root, keep); });
        co_await clear;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) D::Error("Clear expired cache files failed: " + Described(failure));
}

}  // namespace Qor::ResourceManagement
