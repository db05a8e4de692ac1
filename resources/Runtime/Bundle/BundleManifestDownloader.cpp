/*
 * Obtains one parsed manifest per pair of source name and version and holds it in memory for the
 * running host. Get answers from memory, joins a pull already running for the same key, or starts
 * PullAndStore, whose inner Pull chooses between the packaged manifest, the cache folder and the
 * server. Both maps live in one DownloaderState behind its mutex, and the lock is released before
 * each co_await. Cached and downloaded archives are parsed on a pool thread, the packaged one in
 * the coroutine itself. Deleting treats memory and files as two separate steps.
 */
#include "resources/Runtime/Bundle/BundleManifestDownloader.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "common/Runtime/Collection/MultiKeyDictionary.h"
#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/CaughtException.h"
#include "host/base/OperationCanceled.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleUtility.h"

namespace Qor::ResourceManagement {

namespace fs = std::filesystem;

namespace {

using ManifestPtr = std::shared_ptr<BundleManifest>;

// The manifests map is optional so that Dispose can drop it whole; code that stores into it must
// engage it first. A key is the source name, then the version text, with "" standing for the
// packaged manifest.
struct DownloaderState {
    std::mutex mutex;
    std::optional<MultiKeyDictionary<std::string, std::string, ManifestPtr>> manifests;
    // Pulls running now, so that overlapping Gets of one key share one.
    std::map<std::pair<std::string, std::string>, Host::Task<ManifestPtr>> running;
};

// The running host's pulls and manifests, shared with the pulls that run for it.
struct HostDownloads {
    explicit HostDownloads(Host::EngineContext&) {}
    std::shared_ptr<DownloaderState> state = std::make_shared<DownloaderState>();
};
Host::EngineLocal<HostDownloads> g_downloads;

// None when no host runs.
std::shared_ptr<DownloaderState> StateOf() {
    // The caller gets shared ownership, so a pull that outlives its host still has a valid mutex
    // and maps to finish with.
    HostDownloads* downloads = g_downloads.Get();
    return downloads ? downloads->state : nullptr;
}

void LogCaught(const std::exception_ptr& error) {
    // A host that goes cancels what still waits on it: that is no failure to report.
    if (Host::IsOperationCanceled(error)) return;
    const auto caught = Host::CaughtException::Of(error, Host::WithStackTrace{});
    D::Error(caught.message + "\r\n" + caught.stackTrace);
}

void Tagged(const std::string& text, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, text, member);
}

// The check limits the text to 18 digits, so std::stoll cannot overflow: 999999999999999999 is
// below the 64-bit maximum of 9223372036854775807. An empty version throws here too.
std::int64_t ParseVersion(const std::string& version) {
    if (!BundleManifestDownloader::IsDecimalVersion(version))
        throw std::invalid_argument("Input string was not in a correct format: version '" + version + "'");
    return std::stoll(version);
}

// Sets the flag on the records themselves, so everyone who shares a record sees the change. The
// pulls call it before they hand the manifest out.
void MarkInPack(BundleManifest& manifest, bool inPack) {
    for (auto& [name, data] : manifest.Datas())
        if (data) data->bundleInPack = inPack;
}

std::size_t EntryCap() {
    return kDefaultMaxZipEntryBytes;
}

// Deletes `path` (a file or a folder with everything in it) only when it lies inside the manifest
// cache folder.
void DeleteUnderCache(const std::string& path) {
    std::error_code ec;
    // Both paths are resolved before they are compared, so ".." parts and links are followed
    // first. With a root of /c/m, the target /c/m/a gives "a" and is deleted, /c/x gives "../x"
    // and is refused, and the root itself gives "." and is refused.
    const fs::path root = fs::weakly_canonical(BundleUtility::ManifestCache(), ec);
    const fs::path target = fs::weakly_canonical(path, ec);
    const auto rel = target.lexically_relative(root);
    if (ec || rel.empty() || *rel.begin() == ".." || rel == ".") {
        D::Error("Refusing to delete " + path + ": it lies outside the manifest cache");
        return;
    }
    fs::remove_all(target, ec);
}

// One GET to its end; an error raised while sending is logged and the request's result decides.
Host::Task<std::shared_ptr<Host::WebRequest>> Fetch(std::string url) {
    // The request is handed back whether it succeeded or not, so a caller must ask Succeeded
    // before it reads Data.
    std::shared_ptr<Host::WebRequest> request = Host::WebRequest::Get(std::move(url));
    try {
        request->Send();
    } catch (...) {
        LogCaught(std::current_exception());
    }
    auto wait = Host::WaitForAsync(request);
    co_await wait;
    co_return request;
}

bool Succeeded(const Host::WebRequest& request) {
    return request.State() == Host::WebRequestState::Finished && request.IsSuccess();
}

// A failed fetch gives null, but an archive that was fetched and cannot be read throws, and that
// exception reaches whoever awaits Get. Unlike the other two pulls, this one sets no version on
// the manifest, because its key has none.
Host::Task<ManifestPtr> PullFromStreamingAssets(std::string source) {
    const std::string path = BundleUtility::GetInternalPath(source);
    Tagged("[BundleManager] Local AssetBundle manifest path: " + path, "PullBundleManifestFromStreamingAssets");
    auto fetch = Fetch(path);
    const std::shared_ptr<Host::WebRequest> request = co_await fetch;
    if (!Succeeded(*request)) {
        D::Error("[BundleManager] Failed to load local AssetBundle manifest: " + path + ", " + request->Error());
        co_return nullptr;
    }
    auto manifest = BundleManifest::CreateFromBuffer(request->Data(), EntryCap());
    if (!manifest) throw std::runtime_error("The packaged manifest " + path + " cannot be read");
    MarkInPack(*manifest, true);
    Tagged("Pull bundle manifest from streamingAssets succeed: " + path, "PullBundleManifestFromStreamingAssets");
    co_return ManifestPtr(std::move(manifest));
}

// Null means "not in the cache" for every cause: no such file, an unreadable one, or a version
// that is not decimal. Pull then goes on to the server, so a damaged file costs a log entry and a
// download, not a failure.
Host::Task<ManifestPtr> PullFromCache(std::string source, std::string version) {
    // Only a decimal version names a cache file.
    if (!BundleManifestDownloader::IsDecimalVersion(version)) co_return nullptr;
    const std::string path = BundleUtility::GetBundleManifestCachePath(source, version);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) co_return nullptr;
    try {
        // The lambda copies the path and version because it runs on another thread. The flag and
        // version are set there as well, before the main thread can see the manifest.
        auto parse = Host::RunOnPool([path, version]() -> ManifestPtr {
            auto manifest = BundleManifest::CreateFromFile(path, EntryCap());
            if (!manifest) throw std::runtime_error("The cached manifest " + path + " cannot be read");
            MarkInPack(*manifest, false);
            manifest->SetVersion(ParseVersion(version));
            return manifest;
        });
        // The await stays inside the try block, so an exception thrown on the pool thread is
        // caught below and turned into a cache miss.
        ManifestPtr manifest = co_await parse;
        Tagged("Pull bundle manifest from cache succeed, source = " + source + ", version = " + version,
               "PullBundleManifestFromCache");
        co_return manifest;
    } catch (...) {
        LogCaught(std::current_exception());
        co_return nullptr;
    }
}

// Stores the archive bytes exactly as downloaded, so PullFromCache reads the same format the
// server sent. A failed write is only logged: the manifest in memory is still good, and the cost
// is another download once it is no longer held.
void SaveToCache(std::span<const std::uint8_t> bytes, const std::string& source, const std::string& version) {
    try {
        std::string error;
        const std::string path = BundleUtility::GetBundleManifestCachePath(source, version);
        if (!Host::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                       &error))
            throw std::runtime_error("Cannot write " + path + ": " + error);
    } catch (...) {
        LogCaught(std::current_exception());
    }
}

// Each failure on this path is logged and ends in null instead of an exception. PullAndStore does
// not keep a null, so the next Get for the key tries again.
Host::Task<ManifestPtr> PullFromRemote(std::string source, std::string version) {
    const std::string url = BundleUtility::GetBundleManifestPath(source, version);
    Tagged("Pull remote bundle manifest: " + url + ", name = " + source + ", ver = " + version,
           "PullBundleManifestFromRemote");
    if (url.empty()) {
        D::Error("Pull remote bundle manifest failed, path is null or empty");
        co_return nullptr;
    }
    auto fetch = Fetch(url);
    const std::shared_ptr<Host::WebRequest> request = co_await fetch;
    if (!Succeeded(*request)) {
        D::Error("Failed to pull remote bundle manifest: " + request->Error() + ", manifest url = " + url);
        co_return nullptr;
    }
    Tagged("Pull remote bundle manifest succeed, name = " + source + ", ver = " + version, "PullBundleManifestFromRemote");
    // The request lives in this frame until the pool step has ended: the step reads its buffer.
    const std::span<const std::uint8_t> bytes = request->Data();
    // The order of steps matters. Create must succeed and ParseVersion must accept the version
    // before SaveToCache runs, so neither an unreadable archive nor a version such as "1.2" ever
    // produces a cache file.
    auto parse = Host::RunOnPool([bytes, source, version]() -> ManifestPtr {
        try {
            auto manifest = BundleManifest::Create(bytes, EntryCap());
            if (!manifest) throw std::runtime_error("The manifest downloaded for " + source + " " + version + " cannot be read");
            manifest->SetVersion(ParseVersion(version));
            MarkInPack(*manifest, false);
            SaveToCache(bytes, source, version);
            return manifest;
        } catch (...) {
            LogCaught(std::current_exception());
            return nullptr;
        }
    });
    ManifestPtr manifest = co_await parse;
    co_return manifest;
}

// A cached copy is used without asking the server, so a version number has to stand for one fixed
// content. The packaged manifest is chosen by an empty version alone and is no fallback when a
// download fails.
Host::Task<ManifestPtr> Pull(std::string source, std::string version) {
    if (version.empty()) {
        auto local = PullFromStreamingAssets(source);
        co_return co_await local;
    }
    auto cached = PullFromCache(source, version);
    ManifestPtr manifest = co_await cached;
    if (manifest) co_return manifest;
    auto remote = PullFromRemote(source, version);
    co_return co_await remote;
}

// Runs the pull of one key, stores what it obtained and lets the key be pulled again.
Host::Task<ManifestPtr> PullAndStore(std::shared_ptr<DownloaderState> state, std::string source, std::string version) {
    // The exception is kept aside so that the key leaves the running map on failure too. Otherwise
    // later Gets would keep joining a pull that has already failed.
    std::exception_ptr failure;
    ManifestPtr manifest;
    try {
        auto pull = Pull(source, version);
        manifest = co_await pull;
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // The key leaves running and its manifest enters manifests under one lock, so no Get can
        // find the key in neither map after a successful pull. The optional may be empty here
        // because Dispose can run during the await.
        std::lock_guard lock(state->mutex);
        state->running.erase({source, version});
        if (manifest) {
            if (!state->manifests) state->manifests.emplace();
            (*state->manifests)[source][version] = manifest;
        }
    }
    if (failure) std::rethrow_exception(failure);
    co_return manifest;
}

}  // namespace

bool BundleManifestDownloader::IsSafeSourceName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length is given explicitly because the set contains a NUL, at which a plain literal
    // would end.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Refuses two dots anywhere, so "a..b" fails as well as "../a". The next test refuses a drive
    // prefix such as "C:".
    if (name.find("..") != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    return true;
}

// An empty version is not decimal, although Get accepts it as the packaged manifest; code that
// builds a cache path must therefore check with this first. Leading zeros pass, so "7" and "07"
// are two keys with one numeric value.
bool BundleManifestDownloader::IsDecimalVersion(std::string_view version) {
    if (version.empty() || version.size() > 18) return false;
    for (char c : version)
        if (c < '0' || c > '9') return false;
    return true;
}

// This is a coroutine, so its exceptions arrive through the task when it is awaited. The arguments
// are taken by value because they must outlive the caller's own strings.
Host::Task<std::shared_ptr<BundleManifest>> BundleManifestDownloader::Get(std::string sourceName,
                                                                          std::optional<std::string> version) {
    if (sourceName.empty()) throw std::invalid_argument("sourceName cannot be null or empty.");
    if (!IsSafeSourceName(sourceName)) throw std::invalid_argument("Invalid bundle source name: " + sourceName);
    std::string ver = version.value_or("");
    const auto state = StateOf();
    if (!state) throw std::logic_error("Manifests are pulled for a running host");
    Host::Task<ManifestPtr> pull;
    {
        std::lock_guard lock(state->mutex);
        if (!state->manifests) state->manifests.emplace();
        ManifestPtr held;
        if (state->manifests->TryGetValue(sourceName, ver, held)) co_return held;
        // Copies the task, so this caller awaits the same pull and gets the same manifest object
        // or the same exception.
        if (auto it = state->running.find({sourceName, ver}); it != state->running.end()) pull = it->second;
    }
    if (!pull) {
        // Started outside the lock: a pull can run to its end within this call, and PullAndStore
        // then takes the same mutex, which is not recursive. The lock is taken again only to
        // register a pull that is still running.
        pull = PullAndStore(state, sourceName, ver);
        std::lock_guard lock(state->mutex);
        // A pull that finished at once has already let go of its key.
        if (!pull.IsCompleted()) state->running.emplace(std::make_pair(sourceName, ver), pull);
    }
    co_return co_await pull;
}

void BundleManifestDownloader::Delete(const std::string& sourceName) {
    Forget(sourceName, std::nullopt);
    DeleteFiles(sourceName, std::nullopt);
}

void BundleManifestDownloader::Delete(const std::string& sourceName, const std::string& version) {
    Forget(sourceName, version);
    DeleteFiles(sourceName, version);
}

namespace {
// Logs a bad key, whereas Forget ignores one silently, so Delete reports it once.
bool CheckedKey(const std::string& sourceName, const std::optional<std::string>& version) {
    if (!BundleManifestDownloader::IsSafeSourceName(sourceName) ||
        (version && !BundleManifestDownloader::IsDecimalVersion(*version))) {
        D::Error(version ? "Invalid bundle source or version: " + sourceName + " " + *version
                         : "Invalid bundle source name: " + sourceName);
        return false;
    }
    return true;
}
}  // namespace

// Drops only the map's reference; a caller that still holds the manifest can go on using it.
// Without a version, the source's packaged manifest under "" goes too.
void BundleManifestDownloader::Forget(const std::string& sourceName, const std::optional<std::string>& version) {
    if (!IsSafeSourceName(sourceName) || (version && !IsDecimalVersion(*version))) return;
    const auto state = StateOf();
    if (!state) return;
    std::lock_guard lock(state->mutex);
    if (!state->manifests) return;
    if (version)
        state->manifests->Remove(sourceName, *version);
    else
        state->manifests->erase(sourceName);
}

// Uses no host state, which is what lets it run on a pool thread. Keep any access to the maps in
// Forget.
void BundleManifestDownloader::DeleteFiles(const std::string& sourceName, const std::optional<std::string>& version) {
    if (!CheckedKey(sourceName, version)) return;
    std::error_code ec;
    const std::string path = version ? BundleUtility::GetBundleManifestCachePath(sourceName, *version)
                                     : BundleUtility::GetBundleManifestCachePath(sourceName);
    if (fs::exists(path, ec)) DeleteUnderCache(path);
}

void BundleManifestDownloader::Clear() {
    std::error_code ec;
    // Removes the folder directly, since DeleteUnderCache refuses the cache root itself. This
    // works without a running host; Dispose then simply returns.
    fs::remove_all(BundleUtility::ManifestCache(), ec);
    Dispose();
}

// Leaves the running map alone: pulls under way go on, and PullAndStore creates the manifests map
// again for their results.
void BundleManifestDownloader::Dispose() {
    const auto state = StateOf();
    if (!state) return;
    std::lock_guard lock(state->mutex);
    state->manifests.reset();
}

// ---- BundleManifestRequest ----

std::shared_ptr<BundleManifestRequest> BundleManifestRequest::Get(std::string sourceName, std::string version) {
    return std::make_shared<BundleManifestRequest>(std::move(sourceName), std::move(version));
}

BundleManifestRequest::BundleManifestRequest(std::string sourceName, std::string version)
    : m_SourceName(std::move(sourceName)), m_Version(std::move(version)) {}

// The self parameter keeps the request alive in the coroutine's frame, even if the caller drops it
// after Send.
Host::Task<> BundleManifestRequest::Pull(std::shared_ptr<BundleManifestRequest> self) {
    try {
        auto get = BundleManifestDownloader::Get(self->m_SourceName, self->m_Version);
        self->m_BundleManifest = co_await get;
    } catch (...) {
        LogCaught(std::current_exception());
    }
    // Set last and on failure as well, so whoever polls always sees the wait end. Done with null
    // data means that the pull gave no manifest.
    self->m_IsDone = true;
}

// The object must be owned by a shared_ptr, as Get creates it, or shared_from_this throws. The
// pull may finish inside this call, so the operation can already be done when it is returned.
std::shared_ptr<BundleManifestRequestAsyncOperation> BundleManifestRequest::Send() {
    auto operation = std::make_shared<BundleManifestRequestAsyncOperation>(shared_from_this());
    Pull(shared_from_this()).Forget();
    return operation;
}

}  // namespace Qor::ResourceManagement
