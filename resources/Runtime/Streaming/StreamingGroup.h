// Qor::ResourceManagement::StreamingGroup: one named set of bundles the app does not carry and
// fetches when needed. It measures what is missing, downloads the missing bundles one after the
// other into the bundle cache (each up to three times while the network is up, waiting for the
// network and while suspended), extracts the streamed text assets of each, reports progress, and
// decides when it counts as ready (for good, once it is). The streaming manager makes and drives
// the groups. Main thread; each run keeps its own state, so a cancelled run that winds down later
// never touches a newer one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/routine/Task.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Download/RetrieveResult.h"
#include "resources/Runtime/Streaming/StreamingSettings.h"

namespace Qor::ResourceManagement {

class WebRequest;

enum class RetrieveStatus : std::int32_t { None = 0, Waiting = 1, Retrieving = 2, Suspended = 3, Completed = 4 };
HOST_ENUM_NAMES(RetrieveStatus, None, Waiting, Retrieving, Suspended, Completed);

class StreamingGroup : public std::enable_shared_from_this<StreamingGroup> {
public:
    static constexpr int RetryCount = 3;
    // (bytes of this run downloaded so far, bytes this run has to fetch).
    using OnProgress = std::function<void(float, float)>;
    using Callback = std::function<void()>;

    explicit StreamingGroup(std::string name);

    // --- Queries ---
    const std::string& Name() const { return Name_; }
    bool IsRetrieving() const { return IsRetrieving_; }
    void SetIsRetrieving(bool value) { IsRetrieving_ = value; }
    ResourceManagement::RetrieveTiming RetrieveTiming() const { return RetrieveTiming_; }
    void SetRetrieveTiming(ResourceManagement::RetrieveTiming value) { RetrieveTiming_ = value; }
    RetrieveStatus Status() const { return Status_; }
    void SetStatus(RetrieveStatus value) { Status_ = value; }
    const RetrieveResult& Result() const { return Result_; }
    void SetResult(RetrieveResult value) { Result_ = std::move(value); }
    float Progress() const { return Progress_; }
    void SetProgress(float value) { Progress_ = value; }
    // The bundle records, in the order added.
    const std::vector<std::shared_ptr<BundleData>>& BundleDatas() const { return m_BundleDatas; }

    // Every bundle of the set neither in the app package nor in the bundle cache, by name.
    BundleManager::DataMap GetChangedData() const;
    int ChangedCount() const { return static_cast<int>(GetChangedData().size()); }
    std::int64_t GetSize();
    std::int64_t GetUnDownloadedSize() const;
    // 0 when present; the whole size when the cache knows nothing of it; else what the partial
    // download file still lacks.
    static std::int64_t GetBundleUnDownloadedSize(const BundleData& bundle);
    bool IsReady(bool fullCheck = false);
    static bool IsNetworkReachable();

    // --- Building (the manager's) ---
    void AddBundleData(const std::shared_ptr<BundleData>& bundle);
    void AddWatcherGroup(const std::shared_ptr<StreamingGroup>& group);
    // Progress from the disk.
    void Refresh();

    // --- Retrieval ---
    // Nothing, and nothing called back, when ready or retrieving.
    void Retrieve(ResourceManagement::RetrieveTiming timing, OnProgress onProgress, Callback onComplete,
                  Callback onError);
    void CancelRetrieve();
    void SuspendRetrieve();
    void ResumeRetrieve();
    void ResumeRetrieve(ResourceManagement::RetrieveTiming timing);
    void ResumeRetrieveInternal();

private:
    struct Run;
    static Host::Task<> RetrieveInternal(std::shared_ptr<StreamingGroup> self, OnProgress onProgress,
                                         Callback onComplete, Callback onError);
    Host::Task<RetrieveResult> DownloadAssetBundles(std::shared_ptr<Run> run, BundleManager::DataMap bundles,
                                                    OnProgress onProgress, Callback onComplete, Callback errorCallback);
    Host::Task<RetrieveResult> DownloadAssetBundle(std::shared_ptr<Run> run, std::shared_ptr<BundleData> bundle,
                                                   std::function<void(float)> onProgress, Callback onComplete);
    static Host::Task<RetrieveResult> ExtractBundleAsync(std::shared_ptr<BundleData> bundle);
    void OnLoadingBundle(Run& run, const BundleData& bundle, float totalSize, float remainTotalSize, float progress,
                         const OnProgress& onProgress);
    void BecomeReady();

    std::string Name_;
    bool IsRetrieving_ = false;
    ResourceManagement::RetrieveTiming RetrieveTiming_ = ResourceManagement::RetrieveTiming::AnyTime;
    RetrieveStatus Status_ = RetrieveStatus::None;
    RetrieveResult Result_;
    float Progress_ = 0.0f;
    std::vector<std::shared_ptr<BundleData>> m_BundleDatas;
    std::optional<std::vector<std::weak_ptr<StreamingGroup>>> m_WatcherGroups;
    bool m_IsReady = false;
    std::int64_t m_TotalSize = 0;
    // The current run (its cancellation, downloading table and request in flight), or none.
    std::shared_ptr<Run> run_;
};

}  // namespace Qor::ResourceManagement
