/*
 * Works through a queue of bundles by polling: each IsDone call fills the free slots with download
 * routines, and each routine gives its slot back when it ends. The queue, the running set and the
 * counters sit in one shared State, held by the downloader and by its routines. A failed bundle
 * returns to the queue, so IsDone stays false while one keeps failing, and the holder has to watch
 * IsDownloadError to know when to give up.
 */
#include "resources/Runtime/Streaming/BundleDownloader.h"

#include <algorithm>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Utils/CoroutineMgr.h"
#include "host/base/Format.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleFiles.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Download/BundleWebRequest.h"

namespace Qor::ResourceManagement {

struct BundleDownloader::State {
    bool IsDownloadError = false;
    int timeout = 0;
    int retryCount = 0;
    std::unordered_map<std::string, float> m_DownloadingProgress;
    Progress m_OnDownloading;
    std::deque<std::shared_ptr<BundleData>> m_PendingQueue;
    std::unordered_map<std::string, std::shared_ptr<BundleData>> m_DownloadingBundles;
    std::unordered_map<std::string, int> m_RetryCount;
    std::int64_t m_TotalSize = 0;
    int m_IdleCoroutineCount = MaxDownloadingCoroutineCount;

    // Progress is kept per bundle as bytes and summed afresh, so a repeated report replaces the
    // earlier one instead of adding to it. The slot is freed first, so this happens even with no
    // progress callback. With bundles of 300 and 700 bytes, finishing the first reports 300 of
    // 1000.
    void OnBundleDownloading(const BundleData& record, float progress, bool finished) {
        if (finished) ++m_IdleCoroutineCount;
        m_DownloadingProgress[record.bundleName] = std::max(progress, 0.0f) * static_cast<float>(record.bundleSize);
        if (!m_OnDownloading) return;
        float sum = 0;
        for (const auto& [name, bytes] : m_DownloadingProgress) sum += bytes;
        m_OnDownloading(sum, static_cast<float>(m_TotalSize));
    }
    int IncrementRetryCount(const std::string& name) { return ++m_RetryCount[name]; }
};

BundleDownloader::BundleDownloader(const BundleManager::DataMap& bundles, Progress onDownloading)
    : state_(std::make_shared<State>()) {
    state_->m_OnDownloading = std::move(onDownloading);
    for (const auto& [name, record] : bundles) {
        // A null record counts neither in the total nor in the queue.
        if (!record) continue;
        state_->m_TotalSize += record->bundleSize;
        state_->m_PendingQueue.push_back(record);
    }
}

bool BundleDownloader::IsDownloadError() const {
    return state_->IsDownloadError;
}
int BundleDownloader::DownloadingCount() const {
    return static_cast<int>(state_->m_DownloadingBundles.size());
}
int BundleDownloader::IdleCount() const {
    return state_->m_IdleCoroutineCount;
}

bool BundleDownloader::IsDone() {
    State& s = *state_;
    // Copied on every step, so a change to the public fields also reaches routines already
    // running, which read retryCount when they fail.
    s.timeout = timeout;
    s.retryCount = retryCount;
    if (s.m_PendingQueue.empty() && s.m_DownloadingBundles.empty()) return true;
    while (!s.m_PendingQueue.empty() && s.m_IdleCoroutineCount > 0) {
        // The slot is taken before the routine starts and given back on both of its ways out;
        // missing either would shrink the number of parallel downloads for good.
        --s.m_IdleCoroutineCount;
        auto record = s.m_PendingQueue.front();
        s.m_PendingQueue.pop_front();
        CoroutineMgr::StartCoroutine(DownloadBundle(state_, std::move(record)));
    }
    return false;
}

// Takes the state by value, so the routine can finish after the downloader itself is gone.
Host::Routine BundleDownloader::DownloadBundle(std::shared_ptr<State> state, std::shared_ptr<BundleData> record) {
    const std::string name = record->bundleName;
    const std::string url = BundleUtility::GetBundleUrl(name);
    state->m_DownloadingBundles[name] = record;
    const auto request = WebRequestAssetBundle::GetAssetBundle(url, record->bundleHash, 0, false, record->bundleSize);
    if (state->timeout > 0) request->SetTimeOut(state->timeout);
    bool raised = false;
    try {
        request->SendWebRequest();
    } catch (...) {
        // A throw while sending is handled as a failed download, so the bundle is queued again and
        // its slot returned.
        raised = true;
    }
    while (!raised && !request->IsDone()) co_yield nullptr;
    if (raised || request->Result.Code != ErrorCode::Success) {
        D::Error(Host::Format("Failed to download bundle: {0}, hash: {1}, error: {2}", name, record->bundleHash,
                              request->Result.Error));
        state->m_DownloadingBundles.erase(name);
        // Goes to the back, so bundles still waiting are tried before this one is repeated.
        state->m_PendingQueue.push_back(record);
        // With retryCount 2 the third failure of the same bundle sets the flag; with 0 the first
        // one does.
        if (state->IncrementRetryCount(name) > state->retryCount) state->IsDownloadError = true;
        request->Dispose();
        ++state->m_IdleCoroutineCount;
        co_return;
    }
    PreprocessSpecialBundle(name, DownloadUtil::GetCacheFilePath(url, record->bundleHash));
    state->m_DownloadingBundles.erase(name);
    state->OnBundleDownloading(*record, 1.0f, true);
    request->Dispose();
}

// A failed read or write is only logged, and the bundle still counts as downloaded.
void BundleDownloader::PreprocessSpecialBundle(const std::string& bundleName, const std::string& receivedFile) {
    const std::string special = BundleUtility::LogoLoadingPrefabName();
    if (bundleName.find(special) == std::string::npos) return;
    const auto bytes = Host::ReadWholeFile(receivedFile);
    const std::string copy = Host::Folders::Persistent() + "/" + special;
    // What a copy a crash interrupted left beside it goes now.
    Host::RemoveStaleTemporaries(copy);
    std::string error;
    if (!bytes || !Host::WriteFileAtomically(copy, *bytes, &error))
        D::Error("Failed to write " + special + ": " + (bytes ? error : "cannot read " + receivedFile));
}

}  // namespace Qor::ResourceManagement
