// Qor::ResourceManagement::WebRequest: one request of a bundle version, riding on the shared
// download of its (URL, local path) and handing the finished download to a post-processing
// handler; WebRequestHandlerAssetBundle registers the file in the host's bundle cache, checks its
// CRC-32 and loads the bundle from the cache. WebRequestAssetBundle::GetAssetBundle makes such a
// request. Sending returns an operation that routines wait on and tasks await. Main thread.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/base/CancellationToken.h"
#include "host/routine/Task.h"
#include "host/routine/Waits.h"
#include "resources/Runtime/Download/DownloadTask.h"
#include "resources/Runtime/Download/RetrieveResult.h"

namespace Host {
class AssetBundle;
class AssetBundleCreateRequest;
}  // namespace Host

namespace Qor::ResourceManagement {

class WebRequest;
class WebRequestAsyncOperation;

// The post-processing of a finished download.
class IWebRequestHandler {
public:
    virtual ~IWebRequestHandler() = default;
    virtual void WaitForComplete() = 0;
    virtual void OnDownloadComplete(bool afterDownloading) = 0;
    // Ends with Host::OperationCanceled when the handler was cancelled.
    virtual Host::Task<RetrieveResult> DownloadPostProcess(std::shared_ptr<WebRequest> request) = 0;
    virtual std::shared_ptr<Host::AssetBundle> AssetBundle() const = 0;
    virtual void Cancel() = 0;
    virtual void Dispose() = 0;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using FinishedId = std::uint64_t;

    static std::shared_ptr<WebRequest> Get(const std::string& url, const std::string& localPath);
    static std::shared_ptr<WebRequest> BeginRequest(const std::string& url, const std::string& localPath);

    WebRequest(std::string url, std::string localPath);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string Url;
    const std::string LocalPath;
    RetrieveResult Result = RetrieveResult::clear();
    std::function<void(float)> onProgress;
    std::function<void(const RetrieveResult&)> onComplete;
    std::shared_ptr<IWebRequestHandler> Handler;

    // Callbacks called when the request has finished (or was cancelled), in the order added.
    FinishedId AddFinished(std::function<void()> callback);
    void RemoveFinished(FinishedId id);

    // Throws std::logic_error "[WebRequest] cannot SendWebRequest multiple times." when sent before.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    void Pause();
    void Resume();
    // The download reference is not active (a refused request is never paused).
    bool IsPaused() const;
    // "Player Cancelled.": resumes whoever waits, without onComplete.
    void Cancel();
    void WaitForComplete();
    void Dispose();

    bool IsDone() const { return m_IsDone; }
    bool IsActive() const { return m_DownloadTaskRef && m_DownloadTaskRef->IsActive(); }
    float Progress() const { return m_DownloadTaskRef ? m_DownloadTaskRef->Progress() : 0.0f; }
    float SpeedAvg() const { return m_DownloadTaskRef ? m_DownloadTaskRef->SpeedAvg() : 0.0f; }
    std::uint64_t Size() const { return m_DownloadTaskRef ? m_DownloadTaskRef->Size() : 0; }
    RetrieveBehaviour Behaviour() const;
    void SetBehaviour(RetrieveBehaviour behaviour);
    int TimeOut() const;
    void SetTimeOut(int seconds);
    // The cap of the download's file (DownloadTask::MaxSize).
    void SetMaxSize(std::uint64_t bytes);

    // A request that must not download (bad input found at creation): it finishes with `result`
    // when sent, and nothing is transferred or written.
    void Refuse(RetrieveResult result) { refusal_ = std::move(result); }

private:
    static Host::Task<> DownloadPostProcess(std::weak_ptr<WebRequest> weak);
    void OnDownloadSuccess(bool afterDownloading);
    void OnDownloadFinished();
    void Finish();
    void RaiseFinished();

    std::unique_ptr<DownloadTaskRef> m_DownloadTaskRef;
    bool m_IsModifiable = true;
    bool m_IsDone = false;
    std::optional<RetrieveResult> refusal_;
    std::vector<std::pair<FinishedId, std::function<void()>>> onFinished_;
    FinishedId nextFinished_ = 0;
};

class WebRequestAsyncOperationAwaiter {
public:
    explicit WebRequestAsyncOperationAwaiter(std::shared_ptr<WebRequestAsyncOperation> operation)
        : asyncOperation(std::move(operation)) {}
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> continuation);
    std::shared_ptr<WebRequest> await_resume();

private:
    std::shared_ptr<WebRequestAsyncOperation> asyncOperation;
    std::optional<WebRequest::FinishedId> continuationAction;
};

// What sending returns: a routine waits on it while it keeps waiting (until the request is done
// and its download is active: a paused request keeps its waiters waiting); a task awaits it.
class WebRequestAsyncOperation : public Host::CustomWait, public std::enable_shared_from_this<WebRequestAsyncOperation> {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : webRequest(std::move(request)) {}
    const std::shared_ptr<WebRequest> webRequest;
    bool isDone() const { return webRequest->IsDone() && !webRequest->IsPaused(); }
    bool keepWaiting() const { return !isDone(); }
    bool IsDone() override { return isDone(); }
    void WaitForComplete() { webRequest->WaitForComplete(); }
    WebRequestAsyncOperationAwaiter GetAwaiter() { return WebRequestAsyncOperationAwaiter(shared_from_this()); }
    WebRequestAsyncOperationAwaiter operator co_await() { return GetAwaiter(); }
};

class WebRequestHandlerAssetBundle : public IWebRequestHandler,
                                     public std::enable_shared_from_this<WebRequestHandlerAssetBundle> {
public:
    static constexpr std::int64_t Utc1970Tick = 621355968000000000LL;
    static constexpr const char* DataFileName = "__data";
    static constexpr const char* InfoFileName = "__info";

    WebRequestHandlerAssetBundle(std::string url, std::string hash128, std::uint32_t crc32, bool autoLoad);

    void WaitForComplete() override;
    void OnDownloadComplete(bool afterDownloading) override;
    Host::Task<RetrieveResult> DownloadPostProcess(std::shared_ptr<WebRequest> request) override;
    std::shared_ptr<Host::AssetBundle> AssetBundle() const override { return assetBundle_; }
    void Cancel() override { m_Cancellation.Cancel(); }
    void Dispose() override;

    // The bundle the request's handler loaded; none without one.
    static std::shared_ptr<Host::AssetBundle> GetContent(const std::shared_ptr<WebRequest>& request);
    // Writes the version's "__info" record, marks it used in the host's cache and cached in the
    // watcher; nothing for a URL that is not http(s) or a hash that is not 32 hexadecimal digits.
    static void MarkAsLoaded(const std::string& url, const std::string& hash128);
    // Now in the record's unit (ten-second spans since 1970-01-01 UTC).
    static std::int64_t GetUtcTimestamp();
    // Reads the CRC-32 of downloaded files through `reader` for this run (none: from the file).
    static void SetCrcReaderForTesting(std::function<std::uint32_t(const std::string&)> reader);

private:
    static Host::Task<RetrieveResult> PostProcess(std::shared_ptr<WebRequestHandlerAssetBundle> self,
                                                  RetrieveResult download, int timeOut);
    void TakeContent();

    std::shared_ptr<Host::AssetBundle> assetBundle_;
    std::shared_ptr<Host::AssetBundleCreateRequest> m_EngrelWebRequest;
    Host::CancellationSource m_Cancellation;
    std::string m_Url;
    std::string m_Hash128;
    std::uint32_t m_Crc32;
    bool m_AutoLoad;
    // The downloaded file waits for its CRC check before it is registered.
    bool registerPending_ = false;
};

class WebRequestAssetBundle {
public:
    // A request of the bundle version (url, hash) into the bundle cache, not sent yet. An "http" or
    // "https" URL downloads into the cache; a "file:" URL (a packaged bundle) is read in place; any
    // other URL, and a hash that is not 32 hexadecimal digits, give a request that fails with
    // DataProcessFailed when sent. `size`, the bundle's size in its manifest, caps the download:
    // a server that sends more is cut off there and the partial file goes (0: the host's default
    // cap of downloads to files).
    static std::shared_ptr<WebRequest> GetAssetBundle(const std::string& url, const std::string& hash128,
                                                      std::uint32_t crc32, bool autoLoadAssetBundle,
                                                      std::int64_t size = 0);
};

// The certificate handler every download attaches: the standard validation of the server's chain
// of trust and host name (the host's requests always verify; nothing is skipped).
class WebRequestSkipCertificate {
public:
    class CertificateHandler {
    public:
        bool ValidatesChainAndHostName() const { return true; }
    };
    static const CertificateHandler& Handler();
};

}  // namespace Qor::ResourceManagement
