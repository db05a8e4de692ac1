/*
 * Measures, downloads and unpacks one named set of bundles. Retrieve starts RetrieveInternal,
 * which takes a snapshot of the missing bundles and hands it to DownloadAssetBundles; that walks
 * them in turn through DownloadAssetBundle and ExtractBundleAsync, while OnLoadingBundle turns
 * transfer progress into bytes. The group and the coroutine share a Run, and comparing run_ with
 * the coroutine's own Run tells whether a newer one has taken the group. Cancelling drops run_ and
 * lets the coroutine wind down by itself; suspending pauses the request and holds the loop before
 * its next attempt.
 */
#include "resources/Runtime/Streaming/StreamingGroup.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/CancellationToken.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Mathf.h"
#include "host/base/OperationCanceled.h"
#include "host/device/Reachability.h"
#include "host/loop/Time.h"
#include "host/routine/TaskWaits.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/Download/BundleWebRequest.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::ResourceManagement {

namespace {
void Tagged(const std::string& text, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, text, member);
}
bool Present(const BundleData& bundle) {
    return BundleManager::IsBundleInPackOrCached(bundle.bundleName, bundle.bundleHash);
}
}  // namespace

// What one download run owns: a cancelled run keeps its own and leaves the group's next run alone.
struct StreamingGroup::Run {
    Host::CancellationSource cts;
    // Bytes fetched so far by bundle name; a group that lists this one in its m_WatcherGroups
    // enters its bundles here too.
    std::unordered_map<std::string, float> downloading;
    std::shared_ptr<WebRequest> request;
};

StreamingGroup::StreamingGroup(std::string name) : Name_(std::move(name)) {}

// The map shares the records, so a run can go on using them after BecomeReady has emptied
// m_BundleDatas.
BundleManager::DataMap StreamingGroup::GetChangedData() const {
    BundleManager::DataMap changed;
    for (const auto& bundle : m_BundleDatas)
        if (!Present(*bundle)) changed.Set(bundle->bundleName, bundle);
    return changed;
}

std::int64_t StreamingGroup::GetSize() {
    // AddBundleData keeps a running total, and it outlives the bundle list that BecomeReady
    // empties.
    if (m_TotalSize >= 1) return m_TotalSize;
    std::int64_t sum = 0;
    for (const auto& bundle : m_BundleDatas) sum += bundle->bundleSize;
    m_TotalSize = sum;
    return sum;
}

std::int64_t StreamingGroup::GetUnDownloadedSize() const {
    std::int64_t sum = 0;
    for (const auto& bundle : m_BundleDatas) sum += GetBundleUnDownloadedSize(*bundle);
    return sum;
}

std::int64_t StreamingGroup::GetBundleUnDownloadedSize(const BundleData& bundle) {
    if (Present(bundle)) return 0;
    // With nothing of the hash in the cache, nothing is subtracted. Otherwise the partial file is
    // taken off: a bundle of 1000 bytes with 400 in its temporary file still lacks 600.
    if (!CacheWatcher::Contains(bundle.bundleHash)) return bundle.bundleSize;
    const std::string url = BundleUtility::GetBundleUrl(bundle.bundleName, bundle.bundleHash);
    const std::string data = DownloadUtil::GetCacheFilePath(url, bundle.bundleHash);
    const std::int64_t partial = data.empty() ? 0 : DownloadUtil::GetTempFileSize(data);
    return bundle.bundleSize - partial;
}

// The plain call answers from m_IsReady, or from Progress_ while that is below 1, without testing
// a bundle. fullCheck skips both shortcuts; on a group already ready the list is empty, and all_of
// over an empty list is true, so it stays ready.
bool StreamingGroup::IsReady(bool fullCheck) {
    if (ResourceMgr::LoadType() == AssetType::LocalAsset) return true;
    if (!fullCheck) {
        if (m_IsReady) return true;
        if (!Host::Mathf::Approximately(Progress_, 1.0f)) return false;
    }
    const bool ready = std::all_of(m_BundleDatas.begin(), m_BundleDatas.end(),
                                   [](const std::shared_ptr<BundleData>& b) { return Present(*b); });
    if (ready == m_IsReady) return ready;
    m_IsReady = ready;
    if (!ready) return false;
    BecomeReady();
    return true;
}

// With the records gone, a later check has no bundle left to find missing. Swapping with an empty
// vector releases the storage as well.
void StreamingGroup::BecomeReady() {
    m_IsReady = true;
    Progress_ = 1.0f;
    std::vector<std::shared_ptr<BundleData>>().swap(m_BundleDatas);
    m_WatcherGroups.reset();
}

bool StreamingGroup::IsNetworkReachable() {
    return Host::Reachability::Current() != Host::NetworkReachability::NotReachable;
}

void StreamingGroup::AddBundleData(const std::shared_ptr<BundleData>& bundle) {
    if (!bundle || std::find(m_BundleDatas.begin(), m_BundleDatas.end(), bundle) != m_BundleDatas.end()) return;
    m_BundleDatas.push_back(bundle);
    m_TotalSize += bundle->bundleSize;
}

void StreamingGroup::AddWatcherGroup(const std::shared_ptr<StreamingGroup>& group) {
    if (!group) return;
    if (!m_WatcherGroups) m_WatcherGroups.emplace();
    m_WatcherGroups->push_back(group);
}

// 1000 bytes in all with 250 missing give 0.75; a size of 0 gives 1 rather than a division by
// zero. This can withdraw m_IsReady but does not set it, which is left to IsReady.
void StreamingGroup::Refresh() {
    const std::int64_t size = GetSize();
    Progress_ = size >= 1 ? 1.0f - static_cast<float>(GetUnDownloadedSize()) / static_cast<float>(size) : 1.0f;
    if (!Host::Mathf::Approximately(Progress_, 1.0f)) m_IsReady = false;
}

void StreamingGroup::Retrieve(ResourceManagement::RetrieveTiming timing, OnProgress onProgress, Callback onComplete,
                              Callback onError) {
    if (IsReady() || IsRetrieving_) return;
    RetrieveTiming_ = timing;
    // The coroutine's self parameter shares ownership, so the group outlives a run nobody awaits,
    // even when the manager has dropped it.
    auto task = RetrieveInternal(shared_from_this(), std::move(onProgress), std::move(onComplete), std::move(onError));
    task.Forget();
}

Host::Task<> StreamingGroup::RetrieveInternal(std::shared_ptr<StreamingGroup> self, OnProgress onProgress,
                                              Callback onComplete, Callback onError) {
    Tagged("Streaming group '" + self->Name_ + "' start downloading", "RetrieveInternal");
    BundleManager::DataMap bundles = self->GetChangedData();
    // Reached when the files arrived after Progress_ was last worked out: IsReady went by the old
    // value and said no, yet nothing is missing now.
    if (bundles.empty()) {
        self->Result_ = RetrieveResult::success();
        self->Status_ = RetrieveStatus::Completed;
        self->BecomeReady();
        if (onComplete) onComplete();
    } else {
        // Anything but a cancellation that escapes the run still ends it, with its reason, so the
        // group does not stay retrieving for good.
        std::exception_ptr failure;
        const auto run = std::make_shared<Run>();
        try {
            auto download = self->DownloadAssetBundles(run, std::move(bundles), onProgress, onComplete, onError);
            co_await download;
        } catch (...) {
            failure = std::current_exception();
        }
        // After a cancellation run_ is empty or belongs to a newer run, and the failure is then
        // left alone. The fields are reset before onError, so that a Retrieve called from it is
        // not turned away by IsRetrieving_.
        if (failure && self->run_ == run) {
            self->Result_ = {self->Name_, Host::CaughtException::Of(failure).message, ErrorCode::Unknown};
            self->Status_ = RetrieveStatus::None;
            self->IsRetrieving_ = false;
            self->run_.reset();
            if (onError) onError();
        }
    }
    Tagged("Streaming group '" + self->Name_ + "' download " +
               (self->Result_.Code == ErrorCode::Success ? "finished" : "failed"),
           "RetrieveInternal");
}

Host::Task<RetrieveResult> StreamingGroup::DownloadAssetBundles(std::shared_ptr<Run> run,
                                                                BundleManager::DataMap bundles, OnProgress onProgress,
                                                                Callback onComplete, Callback errorCallback) {
    run_ = run;
    const Host::CancellationToken token = run->cts.Token();
    // A run cancelled and followed by a newer one of the group ends without touching it.
    const auto superseded = [this, run] { return run_ && run_ != run; };
    Status_ = RetrieveStatus::Retrieving;
    IsRetrieving_ = true;
    const auto totalSize = static_cast<float>(GetSize());
    std::int64_t remain = 0;
    for (const auto& [name, bundle] : bundles) remain += bundle->bundleSize;
    const auto remainTotalSize = static_cast<float>(remain);
    const float startTime = Host::Time::RealtimeSinceStartup();
    int downloaded = 0;
    Result_ = RetrieveResult::clear();
    RetrieveResult result = RetrieveResult::clear();
    const auto report = [&] {
        if (!onProgress) return;
        float sum = 0;
        for (const auto& [n, bytes] : run->downloading) sum += bytes;
        onProgress(sum, remainTotalSize);
    };
    const auto store = [&](RetrieveResult value) {
        result = std::move(value);
        if (!superseded()) Result_ = result;
    };

    for (const auto& [name, bundle] : bundles) {
        // A bundle may have come in since the snapshot, for instance through another group that
        // shares it; it counts as downloaded at its full size.
        if (Present(*bundle)) {
            run->downloading[name] = static_cast<float>(bundle->bundleSize);
            ++downloaded;
            report();
            continue;
        }
        int tryCount = 0;
        bool forceBreak = false;
        const int downloadPrev = downloaded;
        for (;;) {
            bool cancelled = false;
            try {
                // Both waits stand at the head of each attempt, so a retry also holds until the
                // network is back and the group is not suspended.
                auto online = Host::WaitUntilAsync([] { return IsNetworkReachable(); }, token);
                co_await online;
                auto resumed = Host::WaitUntilAsync([this] { return Status_ != RetrieveStatus::Suspended; }, token);
                co_await resumed;
                auto attempt = DownloadAssetBundle(
                    run, bundle,
                    [this, run, bundle = bundle, totalSize, remainTotalSize, onProgress](float progress) {
                        OnLoadingBundle(*run, *bundle, totalSize, remainTotalSize, progress, onProgress);
                    },
                    [&downloaded] { ++downloaded; });
                store(co_await attempt);
                // A cancelled request comes back as an ordinary result, so the token is checked
                // here; otherwise the run would take the cancellation for a failed attempt and
                // pause to retry.
                if (token.IsCancellationRequested()) throw Host::OperationCanceled();
                auto frame = Host::NextFrame(token);
                co_await frame;
                if (result.Code == ErrorCode::Success) {
                    auto extract = ExtractBundleAsync(bundle);
                    store(co_await extract);
                }
                if (result.Code != ErrorCode::Success) {
                    // forceBreak is read after the try loop, where it keeps the run from going on
                    // to later bundles.
                    if (result.Code == ErrorCode::DiskFull) forceBreak = true;
                    RetrieveResult failed = result;
                    failed.Target = name;
                    store(std::move(failed));
                    auto pause = Host::Delay(0.5f, token);
                    co_await pause;
                }
            } catch (const Host::OperationCanceled&) {
                cancelled = true;
            }
            if (cancelled) {
                store({name, "Player Cancelled.", ErrorCode::UserCancel});
                forceBreak = true;
                break;
            }
            // The count rises when a download succeeds, and that ends the tries. Otherwise
            // RetryCount failures with the network up give this bundle up and the run goes on to
            // the next; with the network down the loop goes back to wait for it.
            if (downloaded > downloadPrev) break;
            ++tryCount;
            if (tryCount < RetryCount || !IsNetworkReachable()) continue;
            break;
        }
        if (forceBreak) break;
    }

    Tagged(Host::Format("[Streaming] Upgrade Group \"{0}\" UseTime: {1} s", Name_,
                        Host::Time::RealtimeSinceStartup() - startTime),
           "DownloadAssetBundles");
    // An empty run_ does not count as superseded: a run cancelled with no successor still settles
    // the status and calls errorCallback, while one with a successor returns quietly.
    if (superseded()) co_return result;
    IsRetrieving_ = false;
    run_.reset();
    // IsRetrieving_ and run_ are already reset, so either callback may start a new retrieval. With
    // 9 of 10 bundles downloaded the error branch is taken, and a later Retrieve asks for what is
    // still missing.
    if (downloaded >= static_cast<int>(bundles.size())) {
        Status_ = RetrieveStatus::Completed;
        Result_ = RetrieveResult::success();
        BecomeReady();
        if (onComplete) onComplete();
    } else {
        Status_ = RetrieveStatus::None;
        if (errorCallback) errorCallback();
    }
    co_return Result_;
}

Host::Task<RetrieveResult> StreamingGroup::DownloadAssetBundle(std::shared_ptr<Run> run,
                                                               std::shared_ptr<BundleData> bundle,
                                                               std::function<void(float)> onProgress,
                                                               Callback onComplete) {
    const std::string url = BundleUtility::GetBundleUrl(bundle->bundleName, bundle->bundleHash);
    const auto request =
        WebRequestAssetBundle::GetAssetBundle(url, bundle->bundleHash, bundle->bundleCrc, false, bundle->bundleSize);
    run->request = request;
    request->onProgress = std::move(onProgress);
    RetrieveResult result;
    bool sent = true;
    // An exception while sending becomes a result, so the caller's retry loop handles it like a
    // failed download.
    try {
        const auto operation = request->SendWebRequest();
        auto awaiter = operation->GetAwaiter();
        co_await awaiter;
    } catch (const std::exception& e) {
        sent = false;
        result = {bundle->bundleName, e.what(), ErrorCode::Unknown};
    }
    if (sent) result = request->Result;
    // CancelRetrieve clears the pointer in the shared Run. Checking it before success is looked at
    // means a download that finished just as it was cancelled is not counted.
    if (run->request != request) result = {bundle->bundleName, "Player cancelled.", ErrorCode::UserCancel};
    if (result.Code == ErrorCode::Success) {
        ResourceMgr::TraceAssetDownload(url, request->SpeedAvg(), request->Size());
        if (onComplete) onComplete();
    } else {
        D::Error("[Streaming] Failed to download bundle: " + bundle->bundleName + ", hash: " + bundle->bundleHash +
                 ", error: " + result.Error);
    }
    request->Dispose();
    if (run->request == request) run->request.reset();
    co_return result;
}

Host::Task<RetrieveResult> StreamingGroup::ExtractBundleAsync(std::shared_ptr<BundleData> bundle) {
    if (!bundle->isStreamedAssets) co_return RetrieveResult::success();
    std::exception_ptr failure;
    try {
        auto extract = ResourceMgr::ExtractBundleAsync(bundle->bundleName, true, false);
        co_await extract;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return RetrieveResult::success();
    const std::int32_t code = HResult::Of(failure);
    const bool full = code == HResult::ERROR_HANDLE_DISK_FULL || code == HResult::ERROR_DISK_FULL;
    co_return RetrieveResult{bundle->bundleName, Host::CaughtException::Of(failure).message,
                             full ? ErrorCode::DiskFull : ErrorCode::IOException};
}

// With totalSize 1000, remainTotalSize 400 and 100 bytes in so far, Progress_ becomes (1000 - 400
// + 100) / 1000 = 0.7: the 600 bytes present before the run count as done.
void StreamingGroup::OnLoadingBundle(Run& run, const BundleData& bundle, float totalSize, float remainTotalSize,
                                     float progress, const OnProgress& onProgress) {
    float& entry = run.downloading[bundle.bundleName];
    entry = std::max(progress, 0.0f) * static_cast<float>(bundle.bundleSize);
    float sum = 0;
    for (const auto& [name, bytes] : run.downloading) sum += bytes;
    if (onProgress) onProgress(sum, remainTotalSize);
    // A run that is no longer the group's own still reports to its callback, but leaves Progress_
    // and the watchers alone.
    if (run_.get() != &run) return;
    if (totalSize > 0) Progress_ = (totalSize - remainTotalSize + sum) / totalSize;
    if (!m_WatcherGroups) return;
    for (const auto& weak : *m_WatcherGroups) {
        const auto watcher = weak.lock();
        if (!watcher || !watcher->run_) break;
        watcher->run_->downloading[bundle.bundleName] = entry;
    }
}

// Calls no callback itself: the coroutine keeps its Run, notices the cancelled token and calls the
// error callback as it winds down, unless a newer run has begun. IsRetrieving_ is reset here so
// that Retrieve can start again without waiting for that.
void StreamingGroup::CancelRetrieve() {
    if (run_) {
        run_->cts.Cancel();
        if (run_->request) run_->request->Dispose();
        run_->request.reset();
        run_.reset();
    }
    Status_ = RetrieveStatus::None;
    IsRetrieving_ = false;
}

void StreamingGroup::SuspendRetrieve() {
    if (Status_ == RetrieveStatus::Suspended) return;
    // Pausing covers the transfer in flight; the status holds the loop before its next attempt, so
    // a group between two requests stops as well.
    if (run_ && run_->request) run_->request->Pause();
    Status_ = RetrieveStatus::Suspended;
}

void StreamingGroup::ResumeRetrieve() {
    if (Status_ == RetrieveStatus::Suspended) ResumeRetrieveInternal();
}

void StreamingGroup::ResumeRetrieve(ResourceManagement::RetrieveTiming timing) {
    if (Status_ != RetrieveStatus::Suspended) return;
    RetrieveTiming_ = timing;
    ResumeRetrieveInternal();
}

// Does not check the status itself; its callers do. On an idle group it would set Retrieving with
// no run behind it.
void StreamingGroup::ResumeRetrieveInternal() {
    if (run_ && run_->request) run_->request->Resume();
    Status_ = RetrieveStatus::Retrieving;
}

}  // namespace Qor::ResourceManagement
