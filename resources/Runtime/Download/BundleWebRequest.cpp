/*
 * Carries a bundle download from its URL to a loaded asset bundle. GetAssetBundle builds an unsent
 * request with a bundle handler, and SendWebRequest connects that request to its download
 * reference, whose callbacks store the Result and let the handler register the file or put
 * registration off. Once the download has finished, DownloadPostProcess runs the handler's CRC
 * check, late registration and load as a task, then sets m_IsDone and calls the waiters before
 * onComplete. The callbacks and that task hold the request weakly, so a request dropped on the way
 * reports nothing.
 */
#include "resources/Runtime/Download/BundleWebRequest.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "common/Runtime/Debug/D.h"
#include "host/assets/AssetBundle.h"
#include "host/assets/AssetBundleCreateRequest.h"
#include "host/assets/BundleCache.h"
#include "host/base/CaughtException.h"
#include "host/base/DateTime.h"
#include "host/base/Hash128.h"
#include "host/base/OperationCanceled.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"

namespace Qor::ResourceManagement {

namespace fs = std::filesystem;

namespace {

// How the bundle handler reads a downloaded file's CRC-32 (a test's reader may fail the read).
struct CrcReading {
    explicit CrcReading(Host::EngineContext&) {}
    std::function<std::uint32_t(const std::string&)> reader;
};
Host::EngineLocal<CrcReading> g_crcReading;

std::uint32_t ReadCrc32(const std::string& path) {
    const CrcReading* reading = g_crcReading.Peek();
    return reading && reading->reader ? reading->reader(path) : HashHelper::GetCRC32(path);
}

bool IsHttpUrl(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

// "file:///a/b" and "file:/a/b" as "/a/b"; none for anything else.
std::optional<std::string> FileUrlPath(std::string_view url) {
    if (!url.starts_with("file:")) return std::nullopt;
    url.remove_prefix(5);
    if (url.starts_with("//")) url.remove_prefix(2);
    if (!url.starts_with("/")) return std::nullopt;
    return std::string(url);
}

// Deletes a version folder with everything in it, only when it lies inside the bundle cache.
void DeleteVersionFolder(const std::string& folder) {
    std::error_code ec;
    // Both paths are made canonical so that links and ".." parts are resolved before the
    // comparison. With the root at /c, a target /c/b/h gives "b/h" and is deleted, /d gives "../d"
    // and is refused, and /c itself gives "." and is refused too.
    const fs::path root = fs::weakly_canonical(Host::Caching::CurrentCacheForWriting().path, ec);
    const fs::path target = fs::weakly_canonical(folder, ec);
    const auto rel = target.lexically_relative(root);
    // rel.empty() has to come before *rel.begin(), because an empty path has no first element to
    // read.
    if (ec || folder.empty() || rel.empty() || *rel.begin() == ".." || rel == ".") {
        D::Error("Refusing to delete " + folder + ": it lies outside the bundle cache");
        return;
    }
    fs::remove_all(target, ec);
}

// The code mapped from the exception's HRESULT wins; the fallback applies only where that mapping
// yields Unknown.
RetrieveResult Failure(const std::string& target, const std::exception_ptr& error, ErrorCode fallback) {
    const auto caught = Host::CaughtException::Of(error);
    const ErrorCode mapped = HResult::ToErrorCode(HResult::Of(error));
    return {target, caught.message, mapped == ErrorCode::Unknown ? fallback : mapped};
}

}  // namespace

// --- WebRequest ---

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const std::string& localPath) {
    return std::make_shared<WebRequest>(url, localPath);
}

std::shared_ptr<WebRequest> WebRequest::BeginRequest(const std::string& url, const std::string& localPath) {
    return Get(url, localPath);
}

WebRequest::WebRequest(std::string url, std::string localPath)
    : Url(std::move(url)), LocalPath(std::move(localPath)), m_DownloadTaskRef(DownloadTask::Get(Url, LocalPath)) {}

WebRequest::~WebRequest() {
    Dispose();
}

// Ids count up from 1 and are not reused within a request: after 1, 2 and 3, removing 2 still
// makes the next one 4. Removing an id that has already gone therefore does nothing.
WebRequest::FinishedId WebRequest::AddFinished(std::function<void()> callback) {
    onFinished_.emplace_back(++nextFinished_, std::move(callback));
    return nextFinished_;
}

void WebRequest::RemoveFinished(FinishedId id) {
    std::erase_if(onFinished_, [&](const auto& entry) { return entry.first == id; });
}

void WebRequest::RaiseFinished() {
    // The loop runs over a copy because callbacks change the list: a resumed awaiter calls
    // RemoveFinished from inside its own callback. A callback removed by an earlier one in the
    // same round is still called.
    const auto snapshot = onFinished_;
    for (const auto& [id, callback] : snapshot) {
        if (callback) callback();
    }
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (!m_IsModifiable) throw std::logic_error("[WebRequest] cannot SendWebRequest multiple times.");
    // Cleared before anything else happens, so a second send throws even when the first one was
    // refused or found no download reference.
    m_IsModifiable = false;
    auto operation = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    if (refusal_) {
        // Bad input: nothing is transferred, written or deleted.
        D::Error("[WebRequest] " + refusal_->Error);
        Result = *refusal_;
        m_IsDone = true;
        // A refused request finishes inside the send: waiters and onComplete run before the caller
        // receives the operation. The operation then reads as done, since IsPaused is false for
        // refused requests although no download is active.
        Finish();
        return operation;
    }
    if (!m_DownloadTaskRef) return operation;
    // The request owns the download reference and, through it, these callbacks. A shared pointer
    // captured here would form a cycle that keeps the request alive.
    const std::weak_ptr<WebRequest> weak = weak_from_this();
    m_DownloadTaskRef->onProgress = [weak](float progress) {
        auto self = weak.lock();
        if (!self || !self->onProgress) return;
        // The copy keeps the function alive while it runs, even if it replaces or clears
        // onProgress.
        const auto callback = self->onProgress;
        callback(progress);
    };
    m_DownloadTaskRef->onComplete = [weak](bool afterDownloading) {
        if (auto self = weak.lock()) self->OnDownloadSuccess(afterDownloading);
    };
    m_DownloadTaskRef->onDownloadFinished = [weak] {
        if (auto self = weak.lock()) self->OnDownloadFinished();
    };
    m_DownloadTaskRef->Run();
    return operation;
}

// Tells the handler whether data was really transferred. The bundle handler decides here between
// registering now and setting registerPending_, which its post-processing reads, so this has to
// run before OnDownloadFinished.
void WebRequest::OnDownloadSuccess(bool afterDownloading) {
    Result = m_DownloadTaskRef->Result();
    if (Handler) Handler->OnDownloadComplete(afterDownloading);
}

void WebRequest::OnDownloadFinished() {
    Result = m_DownloadTaskRef->Result();
    auto run = DownloadPostProcess(weak_from_this());
    run.Forget();
}

// Static and given a weak pointer, so that the forgotten task does not extend the request's life.
// A failed download skips the handler and finishes with the download's own Result.
Host::Task<> WebRequest::DownloadPostProcess(std::weak_ptr<WebRequest> weak) {
    auto self = weak.lock();
    if (!self) co_return;
    if (self->Result.Code == ErrorCode::Success && self->Handler) {
        // This local reference keeps the handler alive across the wait, when self has been
        // released and the request may drop its Handler.
        auto handler = self->Handler;
        auto post = handler->DownloadPostProcess(self);
        self.reset();  // a request dropped meanwhile calls nobody
        RetrieveResult result;
        bool cancelled = false;
        try {
            result = co_await post;
        } catch (const Host::OperationCanceled&) {
            cancelled = true;
        } catch (...) {
            result = Failure("", std::current_exception(), ErrorCode::DataProcessFailed);
        }
        self = weak.lock();
        // A request that was destroyed or disposed during the wait has nobody left to inform, so
        // neither m_IsDone nor its callbacks are touched.
        if (!self || !self->m_DownloadTaskRef) co_return;
        if (cancelled) {
            self->Result = {self->Url, "User Cancelled", ErrorCode::UserCancel};
        } else {
            // Failures caught above have an empty target, so they get the request's URL to show
            // which request failed.
            if (result.Target.empty() && result.Code != ErrorCode::Success) result.Target = self->Url;
            self->Result = result;
        }
    }
    self->m_IsDone = true;
    self->Finish();
}

void WebRequest::Finish() {
    // A callback may release the last outside reference; this one keeps the members valid until
    // onComplete has returned.
    auto keep = shared_from_this();
    RaiseFinished();
    if (onComplete) {
        const auto callback = onComplete;
        callback(Result);
    }
}

// Stops only the download reference and keeps it, so that Resume can run it again. Unlike Cancel,
// this leaves the handler, the Result and the waiting callbacks alone.
void WebRequest::Pause() {
    if (m_DownloadTaskRef) m_DownloadTaskRef->Cancel();
}

void WebRequest::Resume() {
    if (m_DownloadTaskRef) m_DownloadTaskRef->Run();
}

bool WebRequest::IsPaused() const {
    return !refusal_ && !IsActive();
}

void WebRequest::Cancel() {
    auto keep = shared_from_this();
    if (m_DownloadTaskRef) m_DownloadTaskRef->Cancel();
    if (Handler) Handler->Cancel();
    // The Result is set before the callbacks run, because an awaiter resumed by RaiseFinished gets
    // the request back at once and may read it.
    Result = {Url, "Player Cancelled.", ErrorCode::UserCancel};
    RaiseFinished();
    onFinished_.clear();
}

void WebRequest::WaitForComplete() {
    if (!m_DownloadTaskRef || refusal_) return;
    // The download comes first, since the handler has a load to complete only after
    // post-processing of a finished download has started one.
    m_DownloadTaskRef->WaitForComplete();
    if (Handler) Handler->WaitForComplete();
    m_IsDone = true;
}

// Each member is moved out before it is disposed, so a nested or repeated call, such as the
// destructor's, finds null and does nothing. Afterwards the getters return their defaults and the
// setters have no effect.
void WebRequest::Dispose() {
    if (m_DownloadTaskRef) {
        auto ref = std::move(m_DownloadTaskRef);
        ref->Dispose();
    }
    if (Handler) {
        auto handler = std::move(Handler);
        handler->Dispose();
    }
}

RetrieveBehaviour WebRequest::Behaviour() const {
    return m_DownloadTaskRef ? m_DownloadTaskRef->Behaviour() : RetrieveBehaviour::Always;
}

void WebRequest::SetBehaviour(RetrieveBehaviour behaviour) {
    if (m_DownloadTaskRef) m_DownloadTaskRef->SetBehaviour(behaviour);
}

int WebRequest::TimeOut() const {
    return m_DownloadTaskRef ? m_DownloadTaskRef->TimeOut() : 0;
}

void WebRequest::SetTimeOut(int seconds) {
    if (m_DownloadTaskRef) m_DownloadTaskRef->SetTimeOut(seconds);
}

void WebRequest::SetMaxSize(std::uint64_t bytes) {
    if (m_DownloadTaskRef) m_DownloadTaskRef->SetMaxSize(bytes);
}

// --- Awaiting ---

bool WebRequestAsyncOperationAwaiter::await_ready() const {
    return asyncOperation->isDone();
}

void WebRequestAsyncOperationAwaiter::await_suspend(std::coroutine_handle<> continuation) {
    // Registration does not call the callback, so the id is stored before the coroutine can be
    // resumed through it.
    continuationAction = asyncOperation->webRequest->AddFinished([continuation] { continuation.resume(); });
}

std::shared_ptr<WebRequest> WebRequestAsyncOperationAwaiter::await_resume() {
    // The request is copied out first because asyncOperation, which leads to it, is released
    // below. If the operation was done at once, no callback was added and there is none to remove.
    auto request = asyncOperation->webRequest;
    if (continuationAction) request->RemoveFinished(*continuationAction);
    continuationAction.reset();
    asyncOperation.reset();
    return request;
}

// --- The bundle handler ---

WebRequestHandlerAssetBundle::WebRequestHandlerAssetBundle(std::string url, std::string hash128, std::uint32_t crc32,
                                                           bool autoLoad)
    : m_Url(std::move(url)), m_Hash128(std::move(hash128)), m_Crc32(crc32), m_AutoLoad(autoLoad) {}

std::int64_t WebRequestHandlerAssetBundle::GetUtcTimestamp() {
    return Host::Caching::InfoTimestamp(Host::DateTime::UtcNow());
}

void WebRequestHandlerAssetBundle::MarkAsLoaded(const std::string& url, const std::string& hash128) {
    if (!IsHttpUrl(url) || !Host::Hash128::IsHashText(hash128)) return;
    const std::string infoPath = DownloadUtil::GetCacheFileInfoPath(url, hash128);
    // The record is written before the two marks, so a failed write throws with neither the host's
    // cache nor the watcher told about the version.
    if (!Host::WriteFileAtomically(infoPath, Host::Caching::InfoText(Host::DateTime::UtcNow())))
        throw SystemError("Cannot write " + infoPath, HResult::E_FAIL);
    Host::Caching::MarkAsUsed(url, Host::Hash128::Parse(hash128));
    CacheWatcher::MarkCached(hash128);
}

void WebRequestHandlerAssetBundle::OnDownloadComplete(bool afterDownloading) {
    if (!afterDownloading) return;  // registered already: nothing is written
    // With a CRC to check, the file is registered only once it has passed.
    if (m_Crc32 != 0) {
        registerPending_ = true;
    } else {
        MarkAsLoaded(m_Url, m_Hash128);
    }
}

// Copies what it needs out of the request and passes only the handler on. The returned task thus
// holds no reference to the request, which can be dropped while the bundle loads.
Host::Task<RetrieveResult> WebRequestHandlerAssetBundle::DownloadPostProcess(std::shared_ptr<WebRequest> request) {
    RetrieveResult download = request ? request->Result : RetrieveResult::clear();
    const int timeOut = request ? request->TimeOut() : 0;
    if (request && !IsHttpUrl(m_Url)) download.Target = request->LocalPath;  // read in place
    return PostProcess(shared_from_this(), std::move(download), timeOut);
}

// Works in a fixed order: check the CRC, register the file if that was put off, then load. A
// cancellation leaves as an exception, while read, registration and load failures come back as
// results.
Host::Task<RetrieveResult> WebRequestHandlerAssetBundle::PostProcess(std::shared_ptr<WebRequestHandlerAssetBundle> self,
                                                                     RetrieveResult download, int timeOut) {
    if (self->m_Cancellation.IsCancellationRequested()) throw Host::OperationCanceled();
    if (download.Code != ErrorCode::Success) {
        self->assetBundle_ = nullptr;
        co_return RetrieveResult::clear();
    }
    const bool http = IsHttpUrl(self->m_Url);
    const std::string dataPath = http ? DownloadUtil::GetCacheFilePath(self->m_Url, self->m_Hash128) : download.Target;
    try {
        // A CRC of 0 means there is nothing to compare. Otherwise the check also runs for a file
        // that was registered earlier and not downloaded again.
        if (self->m_Crc32 != 0) {
            const std::uint32_t calculated = ReadCrc32(dataPath);
            if (calculated != self->m_Crc32) {
                self->assetBundle_ = nullptr;
                const std::string error = "Error while downloading Asset Bundle: CRC Mismatch. Provided " +
                                          std::to_string(self->m_Crc32) + ", calculated " +
                                          std::to_string(calculated) + " from data. Will not load AssetBundle";
                D::Error(error);
                // Only a cached version is deleted; a packaged file read through a "file:" URL
                // stays where it is.
                if (http) {
                    DeleteVersionFolder(DownloadUtil::GetCacheFolder(self->m_Url, self->m_Hash128));
                    // An earlier registration of this version is gone with its folder.
                    CacheWatcher::MarkDownloading(self->m_Hash128);
                }
                self->registerPending_ = false;
                co_return RetrieveResult{self->m_Url, error, ErrorCode::DataProcessFailed};
            }
        }
        if (self->registerPending_) {
            self->registerPending_ = false;
            MarkAsLoaded(self->m_Url, self->m_Hash128);
        }
    } catch (...) {
        co_return Failure(self->m_Url, std::current_exception(), ErrorCode::IOException);
    }
    // Without automatic loading the request succeeds once the file is checked and registered, and
    // AssetBundle() stays null.
    if (!self->m_AutoLoad) co_return RetrieveResult::success();

    self->m_EngrelWebRequest = http ? Host::AssetBundle::LoadFromCacheAsync(self->m_Url, Host::Hash128::Parse(self->m_Hash128))
                                    : Host::AssetBundle::LoadFromFileAsync(dataPath);
    const float started = Host::Time::RealtimeSinceStartup();
    // This copy keeps the load reachable while the task waits, because WaitForComplete may take
    // the bundle and reset the member meanwhile. TakeContent below then finds nothing to do and
    // assetBundle_ is already set.
    const auto load = self->m_EngrelWebRequest;
    auto loaded = Host::WaitUntilAsync(
        [load, timeOut, started] {
            // The limit covers the load alone, since the clock starts after download and CRC
            // check: with a timeOut of 30 and a start at 100.0, the wait ends at 130.0 at the
            // latest. A timeOut of 0 sets no limit.
            return load->IsDone() || (timeOut > 0 && Host::Time::RealtimeSinceStartup() - started >= timeOut);
        },
        self->m_Cancellation.Token());
    RetrieveResult result = RetrieveResult::success();
    try {
        co_await loaded;
    } catch (const Host::OperationCanceled&) {
        self->m_EngrelWebRequest.reset();
        // Passed on so that the request's post-processing records UserCancel and not a load
        // failure.
        throw;
    }
    // The wait can also end normally although cancellation was requested; that is treated as
    // cancelled too, and the bundle is not taken.
    if (self->m_Cancellation.IsCancellationRequested()) {
        self->m_EngrelWebRequest.reset();
        throw Host::OperationCanceled();
    }
    if (!load->IsDone()) {
        result = {self->m_Url, "Request timeout", ErrorCode::Unknown};
    } else {
        self->TakeContent();
        if (!self->assetBundle_) result = {self->m_Url, "Failed to load the bundle " + self->m_Url, ErrorCode::Unknown};
    }
    self->m_EngrelWebRequest.reset();
    co_return result;
}

// Takes the bundle over once and drops the load. Both the waiting task and WaitForComplete call
// this, so whichever comes second must find it harmless.
void WebRequestHandlerAssetBundle::TakeContent() {
    if (m_EngrelWebRequest && !assetBundle_ && m_EngrelWebRequest->IsDone()) {
        assetBundle_ = m_EngrelWebRequest->assetBundle();
        m_EngrelWebRequest.reset();
    }
}

void WebRequestHandlerAssetBundle::WaitForComplete() {
    // The pending load completes on a later frame, or here when its bundle is asked for: waiting
    // for its flag on the main thread would wait for ever.
    if (m_EngrelWebRequest && !m_Cancellation.IsCancellationRequested()) m_EngrelWebRequest->assetBundle();
    TakeContent();
}

// Lets go of a pending load only; a bundle already taken stays in assetBundle_ for whoever still
// holds the handler.
void WebRequestHandlerAssetBundle::Dispose() {
    m_EngrelWebRequest.reset();
}

void WebRequestHandlerAssetBundle::SetCrcReaderForTesting(std::function<std::uint32_t(const std::string&)> reader) {
    if (CrcReading* reading = g_crcReading.Get()) reading->reader = std::move(reader);
}

// Gives null after the request's Dispose as well, because that clears Handler.
std::shared_ptr<Host::AssetBundle> WebRequestHandlerAssetBundle::GetContent(const std::shared_ptr<WebRequest>& request) {
    if (!request || !request->Handler) return nullptr;
    return request->Handler->AssetBundle();
}

// --- Making requests ---

std::shared_ptr<WebRequest> WebRequestAssetBundle::GetAssetBundle(const std::string& url, const std::string& hash128,
                                                                  std::uint32_t crc32, bool autoLoadAssetBundle,
                                                                  std::int64_t size) {
    const bool http = IsHttpUrl(url);
    const auto filePath = FileUrlPath(url);
    const bool validHash = Host::Hash128::IsHashText(hash128);
    // A bad hash or URL never becomes a path: the request keeps the URL as its (unused) path.
    std::string localPath = http && validHash ? DownloadUtil::GetCacheFilePath(url, hash128)
                            : filePath && validHash ? *filePath
                                                    : url;
    auto request = WebRequest::Get(url, localPath);
    request->SetBehaviour(http ? RetrieveBehaviour::VersionCache : RetrieveBehaviour::OnDemand);
    // Zero and negative sizes set no cap here; a negative one would turn into a huge unsigned
    // number in the cast.
    if (size > 0) request->SetMaxSize(static_cast<std::uint64_t>(size));
    request->Handler = std::make_shared<WebRequestHandlerAssetBundle>(url, hash128, crc32, autoLoadAssetBundle);
    std::error_code ec;
    // The hash is tested first, so a request with both a bad hash and a bad URL reports the hash.
    // Each refusal still returns a request, and the caller learns of the failure when sending it.
    if (!validHash) {
        request->Refuse({url, "Invalid bundle hash: " + hash128, ErrorCode::DataProcessFailed});
    } else if (!http && !filePath) {
        request->Refuse({url, "Unsupported bundle URL: " + url, ErrorCode::DataProcessFailed});
    } else if (filePath && !fs::is_regular_file(*filePath, ec)) {
        request->Refuse({url, "Bundle file not found: " + *filePath, ErrorCode::DataProcessFailed});
    }
    return request;
}

const WebRequestSkipCertificate::CertificateHandler& WebRequestSkipCertificate::Handler() {
    // One instance, built on the first call, serves all callers, so the returned reference stays
    // valid between calls.
    static const CertificateHandler handler;
    return handler;
}

}  // namespace Qor::ResourceManagement
