// Qor::ResourceManagement::DownloadTask: one resumable download of a URL into a local path, shared
// by everyone who asks for the same pair. Bytes go into "<path>_tmp", the server is asked only for
// what the partial file does not hold yet ("Range: bytes=N-"), and the partial file takes the
// target's name once the server reports success (or 416: it already holds everything). Each user
// holds a DownloadTaskRef with its own callbacks; the transfer runs while at least one reference is
// active and stops, keeping the partial file, when none is. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/base/CancellationToken.h"
#include "host/base/EnumNames.h"
#include "host/routine/Task.h"
#include "resources/Runtime/Download/RetrieveResult.h"

namespace Host {
class WebRequest;
}

namespace Qor::ResourceManagement {

enum class RetrieveBehaviour : std::int32_t {
    Always,        // download whenever asked
    OnDemand,      // only when the local file is missing
    VersionCache,  // only when the bundle cache does not hold the version of the local path
};
HOST_ENUM_NAMES(RetrieveBehaviour, Always, OnDemand, VersionCache);

class DownloadTaskRef;

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
public:
    using Completed = std::function<void(bool afterDownloading)>;
    using Progressed = std::function<void(float progress)>;
    using Finished = std::function<void()>;

    // The one way to a download: the pair's task (made when there is none) and a new, inactive
    // reference to it.
    static std::unique_ptr<DownloadTaskRef> Get(const std::string& url, const std::string& localPath);
    // Live tasks (for tests and diagnostics).
    static std::size_t LiveCount();

    DownloadTask(std::string url, std::string localPath);
    ~DownloadTask();

    const std::string Url;
    const std::string LocalPath;
    std::uint64_t Size = 0;
    float Progress = 0;
    RetrieveBehaviour Behaviour = RetrieveBehaviour::Always;
    float SpeedAvg = 0;
    bool IsDone = false;
    int TimeOut = 0;
    // The most bytes the whole file may have (a bundle's size in its manifest); a transfer that
    // would pass it fails at once and its partial file is removed. 0: the host's default cap of
    // downloads to files.
    std::uint64_t MaxSize = 0;
    RetrieveResult Result = RetrieveResult::clear();

    // A run is in progress (it ends with its close, a cancelled one once its request has stopped).
    bool IsRunning() const { return m_Cancellation != nullptr; }

    // Called by references.
    void AddRef();
    void DecreaseRef();
    void Run();
    void Cancel();
    void WaitForComplete();

private:
    friend class DownloadTaskRef;
    template <typename F>
    struct Entry {
        const void* owner;
        F callback;
    };

    static Host::Task<> Download(std::shared_ptr<DownloadTask> self);
    bool CheckDownload();
    void SendWebRequestImpl();
    void OnException(const std::exception_ptr& error);
    void OnFinalize();
    void OnComplete(bool afterDownloading, bool moveFile);
    void OnFinished();
    void Close();
    void CancelRun();
    void CheckCounters() const;
    void RaiseProgress(float progress);
    void RaiseComplete(bool afterDownloading);
    bool IsCancelled() const;

    std::vector<Entry<Completed>> onComplete;
    std::vector<Entry<Progressed>> onProgress;
    std::vector<Entry<Finished>> onDownloadFinished;

    std::shared_ptr<Host::CancellationSource> m_Cancellation;
    std::unique_ptr<Host::WebRequest> m_WebRequest;
    bool m_WebRequestHandled = false;
    float m_StartTime = 0;
    std::uint64_t m_InitialBytes = 0;
    int m_RefCount = 0;
    int m_ActiveRefCount = 0;
    float m_LastProgress = 0;
    // Each run's number, so that a run's routine that wakes after its run was closed stops.
    std::uint64_t m_RunId = 0;
    // An activation came while a cancelled run was winding down: run again once it has closed.
    bool m_RestartAfterClose = false;
};

// One user's hold on a shared download. Destroying it disposes it.
class DownloadTaskRef {
public:
    explicit DownloadTaskRef(std::shared_ptr<DownloadTask> task);
    ~DownloadTaskRef();
    DownloadTaskRef(const DownloadTaskRef&) = delete;
    DownloadTaskRef& operator=(const DownloadTaskRef&) = delete;

    // Set before Run.
    DownloadTask::Completed onComplete;
    DownloadTask::Progressed onProgress;
    DownloadTask::Finished onDownloadFinished;

    bool IsActive() const { return isActive_; }
    // Activates the reference and starts or joins the transfer; nothing when already active.
    void Run();
    // Deactivates it; the transfer stops when no active reference is left.
    void Cancel();
    // Blocks until the transfer has finished.
    void WaitForComplete();
    // Cancel, then let go of the task; nothing works afterwards.
    void Dispose();

    bool IsDone() const { return task_ && task_->IsDone; }
    float Progress() const { return task_ ? task_->Progress : 0.0f; }
    std::uint64_t Size() const { return task_ ? task_->Size : 0; }
    float SpeedAvg() const { return task_ ? task_->SpeedAvg : 0.0f; }
    RetrieveResult Result() const { return task_ ? task_->Result : RetrieveResult::clear(); }
    int TimeOut() const { return task_ ? task_->TimeOut : 0; }
    void SetTimeOut(int seconds) {
        if (task_) task_->TimeOut = seconds;
    }
    std::uint64_t MaxSize() const { return task_ ? task_->MaxSize : 0; }
    void SetMaxSize(std::uint64_t bytes) {
        if (task_) task_->MaxSize = bytes;
    }
    RetrieveBehaviour Behaviour() const { return task_ ? task_->Behaviour : RetrieveBehaviour::Always; }
    void SetBehaviour(RetrieveBehaviour behaviour) {
        if (task_) task_->Behaviour = behaviour;
    }
    const std::shared_ptr<DownloadTask>& Task() const { return task_; }

private:
    std::shared_ptr<DownloadTask> task_;
    bool isActive_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Qor::ResourceManagement
