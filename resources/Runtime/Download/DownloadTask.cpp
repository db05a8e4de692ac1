/*
 * Downloads a file once for the references that share a URL and a local path, and passes progress
 * and completion on to them. Get finds or creates the task in a table; a reference's Run and
 * Cancel count activations, and the transfer goes on while one is left. A run goes from
 * CheckDownload through the coroutine Download, whose request appends to a temporary file, to
 * OnFinalize, OnComplete and Close, which clears the state for the next run. A non-null
 * m_Cancellation marks a run in progress, and m_RunId lets a resumed coroutine see that
 * WaitForComplete has ended its run.
 */
#include "resources/Runtime/Download/DownloadTask.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

#include "common/Runtime/Collection/MultiKeyDictionary.h"
#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/CaughtException.h"
#include "host/base/Mathf.h"
#include "host/base/OperationCanceled.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/net/WebRequest.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/Bundle/BundleFiles.h"

namespace Qor::ResourceManagement {

namespace fs = std::filesystem;

namespace {

using TaskTable = MultiKeyDictionary<std::string, std::string, std::shared_ptr<DownloadTask>>;
struct Tasks {
    explicit Tasks(Host::EngineContext&) {}
    TaskTable table;
};
Host::EngineLocal<Tasks> m_DownloadingTasks;

TaskTable* Table() {
    Tasks* tasks = m_DownloadingTasks.Get();
    return tasks ? &tasks->table : nullptr;
}

// Calls every entry of a snapshot, so that a callback may change the list it runs from.
template <typename List, typename... Args>
void RaiseAll(const List& list, Args... args) {
    const List snapshot = list;
    for (const auto& entry : snapshot) {
        if (entry.callback) entry.callback(args...);
    }
}

template <typename List>
void RemoveOwner(List& list, const void* owner) {
    std::erase_if(list, [&](const auto& entry) { return entry.owner == owner; });
}

// Flushes a file (or a folder, for the names in it) to the disk; false with errno set when it
// cannot be.
bool SyncToDisk(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    // close may change errno, and the caller builds its message from it, so the value fsync left
    // is kept and put back.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// At most 19 digits pass, and the largest such number, 9999999999999999999, still fits in 64 bits,
// so stoull cannot throw here.
std::optional<std::uint64_t> ParseLength(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19)
        return std::nullopt;
    return std::stoull(text);
}

}  // namespace

// Without a table the task is made all the same but not shared. The table holds a strong pointer,
// so a task stays alive in it until DecreaseRef takes it out.
std::unique_ptr<DownloadTaskRef> DownloadTask::Get(const std::string& url, const std::string& localPath) {
    TaskTable* table = Table();
    std::shared_ptr<DownloadTask> task;
    if (!table || !table->TryGetValue(url, localPath, task)) {
        task = std::make_shared<DownloadTask>(url, localPath);
        if (table) (*table)[url][localPath] = task;
    }
    return std::make_unique<DownloadTaskRef>(task);
}

std::size_t DownloadTask::LiveCount() {
    TaskTable* table = Table();
    std::size_t count = 0;
    if (table) {
        for (const auto& [url, paths] : *table) count += paths.size();
    }
    return count;
}

DownloadTask::DownloadTask(std::string url, std::string localPath) : Url(std::move(url)), LocalPath(std::move(localPath)) {}

DownloadTask::~DownloadTask() = default;

void DownloadTask::CheckCounters() const {
    if (m_ActiveRefCount < 0 || m_ActiveRefCount > m_RefCount) {
        D::Error("Invalid active refCount of downloadTask: m_ActiveRefCount = " + std::to_string(m_ActiveRefCount) +
                 ", url = " + Url + ", localPath = " + LocalPath);
    }
}

void DownloadTask::AddRef() {
    ++m_RefCount;
    CheckCounters();
}

// The last reference stops the run and takes the task out of the table. The entry is compared with
// `this` first, since another task may be stored under the same keys.
void DownloadTask::DecreaseRef() {
    --m_RefCount;
    CheckCounters();
    if (m_RefCount >= 1) return;
    CancelRun();
    if (TaskTable* table = Table()) {
        std::shared_ptr<DownloadTask> held;
        if (table->TryGetValue(Url, LocalPath, held) && held.get() == this) table->Remove(Url, LocalPath);
    }
}

// CheckDownload may complete the task before Run returns; only otherwise is the coroutine called.
// It receives a shared pointer, which keeps the task alive even when the last reference goes while
// it waits. When a run is already in progress, Download returns at once and this activation joins
// it.
void DownloadTask::Run() {
    ++m_ActiveRefCount;
    CheckCounters();
    if (m_ActiveRefCount <= 0) return;
    if (!CheckDownload()) return;
    auto run = Download(shared_from_this());
    run.Forget();
}

// With two active references the first Cancel brings the count to 1 and the transfer goes on; the
// second brings it to 0 and stops it.
void DownloadTask::Cancel() {
    --m_ActiveRefCount;
    CheckCounters();
    if (m_ActiveRefCount <= 0) CancelRun();
}

// A run is only signalled here and closes itself later; with no run the task is done at once.
// Marking the request as handled keeps SendWebRequestImpl from sending one after the cancel, and
// clearing the restart flag withdraws an activation that came and went while the old run wound
// down.
void DownloadTask::CancelRun() {
    if (m_Cancellation) {
        m_Cancellation->Cancel();
    } else {
        IsDone = true;
    }
    m_WebRequestHandled = true;
    m_RestartAfterClose = false;
}

bool DownloadTask::IsCancelled() const {
    return m_Cancellation && m_Cancellation->IsCancellationRequested();
}

// True when a run must start; otherwise the task has completed at once (or nothing is to be done).
bool DownloadTask::CheckDownload() {
    const auto completeNow = [this](bool afterDownloading) {
        OnComplete(afterDownloading, false);
        Close();
        return false;
    };
    if (Result.Code == ErrorCode::Success) return completeNow(false);
    switch (Behaviour) {
    case RetrieveBehaviour::Always:
        return true;
    case RetrieveBehaviour::OnDemand: {
        std::error_code ec;
        if (fs::exists(LocalPath, ec)) return completeNow(false);
        return true;
    }
    case RetrieveBehaviour::VersionCache: {
        if (LocalPath.empty()) return true;
        std::string hash;
        bool dataExists = false;
        // A cached version completes as not downloaded; data that is there without being cached
        // completes as if just downloaded. Only when neither holds is the hash marked and a
        // transfer started.
        if (CacheWatcher::IsVersionCached(LocalPath, hash, dataExists)) return completeNow(false);
        if (dataExists) return completeNow(true);
        CacheWatcher::MarkDownloading(hash);
        return true;
    }
    }
    throw std::out_of_range("Behaviour: " + std::to_string(static_cast<int>(Behaviour)));
}

Host::Task<> DownloadTask::Download(std::shared_ptr<DownloadTask> self) {
    if (self->m_Cancellation) {
        // A cancelled run still winding down: this activation starts a new one once it has closed.
        if (self->IsCancelled()) self->m_RestartAfterClose = true;
        co_return;
    }
    self->Size = 0;
    self->SpeedAvg = 0;
    self->m_LastProgress = 0;
    self->Progress = 0;
    self->IsDone = false;
    self->Result = RetrieveResult::clear();
    self->m_InitialBytes = 0;
    self->m_WebRequestHandled = false;
    self->m_Cancellation = std::make_shared<Host::CancellationSource>();
    self->m_StartTime = Host::Time::RealtimeSinceStartup();
    // A number for this run. If it is 4 and WaitForComplete raises the counter to 5, `closed`
    // turns true and the coroutine leaves at its next check without finishing the task a second
    // time.
    const std::uint64_t runId = ++self->m_RunId;
    const auto cancellation = self->m_Cancellation;
    const auto token = cancellation->Token();
    // Another path (WaitForComplete) closed this run while it waited.
    const auto closed = [&] { return self->m_RunId != runId || self->m_Cancellation != cancellation; };

    std::exception_ptr error;
    try {
        const std::string localPath = self->LocalPath;
        const std::uint64_t maxSize = self->MaxSize;
        auto prepare = Host::RunOnPool([localPath, maxSize] {
            auto held = static_cast<std::uint64_t>(DownloadUtil::GetTempFileSize(localPath));
            // A partial file already past the cap is no part of this file: it starts again.
            if (maxSize > 0 && held > maxSize) {
                std::error_code ec;
                fs::remove(DownloadUtil::GetTmpPath(localPath), ec);
                held = 0;
            }
            DownloadUtil::CheckDir(localPath);
            return held;
        });
        try {
            self->m_InitialBytes = co_await prepare;
        } catch (...) {
            if (!closed()) self->m_WebRequestHandled = true;
            throw;
        }
        if (closed()) co_return;
        if (token.IsCancellationRequested()) throw Host::OperationCanceled();
        self->SendWebRequestImpl();

        auto headers = Host::WaitUntilAsync(
            [self] {
                const Host::WebRequest* r = self->m_WebRequest.get();
                return !r || r->IsDone() || (r->ResponseHeadersComplete() && r->GetResponseHeader("Content-Length"));
            },
            token);
        co_await headers;
        if (closed()) co_return;
        if (self->m_WebRequest) {
            // A server that ignored the range sent the whole file, which the request restarted.
            const long status = self->m_WebRequest->ResponseCode();
            if (self->m_InitialBytes > 0 && status >= 200 && status < 300 && status != 206) self->m_InitialBytes = 0;
            const auto header = self->m_WebRequest->GetResponseHeader("Content-Length");
            if (!header || header->empty()) throw std::runtime_error("Failed to get content length: " + self->Url);
            const auto length = ParseLength(*header);
            if (!length) throw std::runtime_error("Content-Length is not a number: " + *header);
            // The length covers only this answer. With 400 bytes held, a 206 of 600 bytes gives a
            // size of 1000 and a progress of 0.4; a plain 200 of 1000 bytes has set m_InitialBytes
            // to 0 and starts from 0.
            self->Size = *length + self->m_InitialBytes;
            self->Progress = static_cast<float>(static_cast<double>(self->m_InitialBytes) / self->Size);
            self->RaiseProgress(self->Progress);
        }
        while (self->m_WebRequest && !self->m_WebRequest->IsDone()) {
            auto frameEnd = Host::EndOfFrame();
            co_await frameEnd;
            if (closed()) co_return;
            if (!self->m_WebRequest || self->m_WebRequest->IsDone()) break;
            if (!self->m_Cancellation || self->m_Cancellation->IsCancellationRequested()) {
                self->m_WebRequest->Abort();
                break;
            }
            if (self->Size == 0) continue;
            self->Progress = static_cast<float>(
                static_cast<double>(self->m_WebRequest->DownloadedBytes() + self->m_InitialBytes) / self->Size);
            if (!Host::Mathf::Approximately(self->Progress, self->m_LastProgress)) {
                self->m_LastProgress = self->Progress;
                self->RaiseProgress(self->Progress);
            }
        }
    } catch (...) {
        // Kept and handled after the block, since a coroutine cannot co_await inside a catch
        // handler and the request may still have to be aborted and waited for.
        error = std::current_exception();
    }
    if (closed()) co_return;
    // Recorded before the abort, so that OnFinalize finds an error text and does not replace it
    // with the aborted request's.
    if (error) self->OnException(error);
    // A run that failed or was cancelled while its request still runs stops the request; an
    // aborted request ends by the next frame, and its result is read once it has.
    if (self->m_WebRequest && !self->m_WebRequest->IsDone()) {
        self->m_WebRequest->Abort();
        // No token is given, because this wait has to last until the request has ended even when
        // the run is cancelled.
        auto aborted = Host::WaitUntilAsync([self] { return !self->m_WebRequest || self->m_WebRequest->IsDone(); });
        try {
            co_await aborted;
        } catch (...) {
        }
        if (closed()) co_return;
    }
    self->OnFinalize();
}

// Called by the run and by WaitForComplete; the first to come sends the request and the other
// finds it there. The length held is read again here, so the range starts where the temporary file
// ends now.
void DownloadTask::SendWebRequestImpl() {
    if (m_WebRequestHandled || m_WebRequest) return;
    const auto held = static_cast<std::uint64_t>(DownloadUtil::GetTempFileSize(LocalPath));
    m_WebRequest = Host::WebRequest::GetAppendingToFile(Url, DownloadUtil::GetTmpPath(LocalPath), held);
    m_WebRequest->SetTimeout(TimeOut);
    m_WebRequest->SetMaxFileBytes(MaxSize);
    m_WebRequest->Send();
    m_WebRequestHandled = true;
}

void DownloadTask::OnException(const std::exception_ptr& error) {
    const auto caught = Host::CaughtException::Of(error, Host::WithStackTrace{});
    bool cancelled = false;
    try {
        std::rethrow_exception(error);
    } catch (const Host::OperationCanceled&) {
        cancelled = true;
    } catch (...) {
    }
    Result = RetrieveResult{Url, caught.message + "\n" + caught.stackTrace, HResult::ToErrorCode(HResult::Of(error))};
    if (cancelled) {
        if (D* d = D::I()) DExtensions::Log(*d, "User Cancelled", "OnException");
    } else {
        D::Error("Download " + Url + " failed: " + Result.Error);
    }
}

void DownloadTask::OnFinalize() {
    if (!m_WebRequest) {
        Close();
        return;
    }
    const float elapsed = Host::Time::RealtimeSinceStartup() - m_StartTime;
    SpeedAvg = elapsed > 0 ? DownloadUtil::RoundSpeedInKbs(static_cast<double>(Size) / elapsed) : 0.0f;
    const long status = m_WebRequest->ResponseCode();
    // A 416 counts as complete: with all 1000 bytes in the temporary file, the range from byte
    // 1000 on has nothing left to send, and the file only needs its final name.
    if (m_WebRequest->IsSuccess() || status == 416) {
        // A 416's length is that of its short text, not of the file: the file's own is read instead.
        if (status == 416) Size = 0;
        try {
            OnComplete(true, true);
        } catch (...) {
            OnException(std::current_exception());
        }
    } else if (!IsCancelled()) {
        const std::string& text = m_WebRequest->Error();
        D::Error("Download " + Url + " failed: " + text);
        // An error recorded earlier by OnException is kept, as the request's own text may only
        // tell of the abort.
        if (Result.Error.empty()) {
            Result.Error = text;
            Result.Target = Url;
            if (const std::int32_t code = m_WebRequest->ErrorSystemCode()) Result.Code = HResult::ToErrorCode(code);
        }
    }
    Close();
}

void DownloadTask::OnComplete(bool afterDownloading, bool moveFile) {
    if (moveFile) {
        const std::string tmp = DownloadUtil::GetTmpPath(LocalPath);
        std::error_code ec;
        // Without a temporary file nothing is marked as done and no completion is raised.
        if (!fs::exists(tmp, ec)) return;
        // What the transfer appended reaches the disk before the file takes its name, and the new
        // name after: a power cut cannot leave a complete-looking file shorter than its download.
        if (!SyncToDisk(tmp, false))
            throw SystemError("Cannot write " + tmp + ": " + std::strerror(errno), HResult::E_FAIL);
        // On POSIX the rename replaces an existing file in one step, so a reader finds the old
        // file or the whole new one.
        fs::rename(tmp, LocalPath, ec);
        if (ec) throw SystemError("Cannot move " + tmp + " to " + LocalPath + ": " + ec.message(), HResult::E_FAIL);
        const fs::path folder = fs::path(LocalPath).parent_path();
        SyncToDisk(folder.empty() ? "." : folder.string(), true);
    }
    Progress = 1;
    IsDone = true;
    Result = RetrieveResult{Url, "", ErrorCode::Success};
    RaiseProgress(1.0f);
    RaiseComplete(afterDownloading);
    if (Size == 0) {
        std::error_code ec;
        const auto length = fs::file_size(LocalPath, ec);
        if (!ec) Size = length;
    }
}

// A cancelled run tells nobody and leaves the list as it is, so a restarted run still finds its
// handlers. Otherwise the list is emptied before the calls: an entry is called once, and one added
// during a call waits for a later run.
void DownloadTask::OnFinished() {
    if (IsCancelled()) return;
    IsDone = true;
    auto finished = std::move(onDownloadFinished);
    onDownloadFinished.clear();
    RaiseAll(finished);
}

void DownloadTask::Close() {
    auto keep = shared_from_this();  // a callback may drop the last reference
    const bool restart = std::exchange(m_RestartAfterClose, false) && m_ActiveRefCount > 0;
    // Activated again while winding down, and the transfer had ended well anyway: it finishes
    // for the new activation as a run that was never cancelled.
    if (restart && Result.Code == ErrorCode::Success) m_Cancellation.reset();
    // OnFinished comes before the reset because it asks the source whether the run was cancelled.
    // Both resets come before the restart: Download would take a source still set for a running
    // transfer, and SendWebRequestImpl sends nothing while an old request is there.
    OnFinished();
    m_Cancellation.reset();
    m_WebRequest.reset();
    if (restart && Result.Code != ErrorCode::Success) {
        if (CheckDownload()) {
            auto run = Download(keep);
            run.Forget();
        }
    }
}

void DownloadTask::RaiseProgress(float progress) {
    RaiseAll(onProgress, progress);
}

void DownloadTask::RaiseComplete(bool afterDownloading) {
    RaiseAll(onComplete, afterDownloading);
}

// Blocks the calling thread until the transfer has ended, then finishes the task itself. It takes
// over the request of a run in progress or sends one.
void DownloadTask::WaitForComplete() {
    if (IsDone) return;
    try {
        // The run's pool step may not have made the folder yet; the partial file needs it now.
        if (!m_WebRequestHandled && !m_WebRequest) DownloadUtil::CheckDir(LocalPath);
        SendWebRequestImpl();
        while (m_WebRequest && !m_WebRequest->IsDone()) std::this_thread::yield();
    } catch (...) {
        OnException(std::current_exception());
    }
    // The asynchronous run, if any, finds itself closed and ends without a second request.
    ++m_RunId;
    OnFinalize();
}

DownloadTaskRef::DownloadTaskRef(std::shared_ptr<DownloadTask> task) : task_(std::move(task)) {
    task_->AddRef();
}

DownloadTaskRef::~DownloadTaskRef() {
    Dispose();
}

void DownloadTaskRef::Run() {
    if (!task_ || isActive_) return;
    // Set, like the handlers below, before the task runs: the task may complete inside that call,
    // and the completion handler does nothing while this is false.
    isActive_ = true;
    // The handlers read this reference's callbacks when they run, and nothing once it has gone (an
    // earlier callback of the same run may have destroyed it).
    const std::weak_ptr<bool> alive = alive_;
    // Each callback is copied before it runs, since it may destroy this reference.
    task_->onComplete.push_back({this, [this, alive](bool afterDownloading) {
                                     if (!alive.lock() || !isActive_ || !onComplete) return;
                                     const auto callback = onComplete;
                                     callback(afterDownloading);
                                 }});
    task_->onProgress.push_back({this, [this, alive](float progress) {
                                     if (!alive.lock() || !onProgress) return;
                                     const auto callback = onProgress;
                                     callback(progress);
                                 }});
    task_->onDownloadFinished.push_back({this, [this, alive] {
                                             if (!alive.lock() || !onDownloadFinished) return;
                                             const auto callback = onDownloadFinished;
                                             callback();
                                         }});
    // A callback may destroy this reference during the call; the copy keeps the task alive until
    // it returns.
    auto task = task_;
    task->Run();
}

// The handlers leave the task's lists first, so this reference hears nothing of what the cancel
// sets off. Its address is the key they were added under.
void DownloadTaskRef::Cancel() {
    if (!task_ || !isActive_) return;
    isActive_ = false;
    RemoveOwner(task_->onComplete, this);
    RemoveOwner(task_->onProgress, this);
    RemoveOwner(task_->onDownloadFinished, this);
    task_->Cancel();
}

void DownloadTaskRef::WaitForComplete() {
    if (task_) {
        auto task = task_;
        task->WaitForComplete();
    }
}

// Gives the activation back before the reference, as the active count may not exceed the number of
// references. Moving the pointer out makes a second call do nothing, and the local copy keeps the
// task alive through DecreaseRef, which can drop the table's.
void DownloadTaskRef::Dispose() {
    if (!task_) return;
    Cancel();
    auto task = std::move(task_);
    task->DecreaseRef();
}

}  // namespace Qor::ResourceManagement
