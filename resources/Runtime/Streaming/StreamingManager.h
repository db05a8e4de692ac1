// Qor::ResourceManagement::StreamingManager: the owner of the streaming groups of the running host.
// After the manifests are pulled it builds the groups (one per group name the bundle records give,
// and the hot-fix group of the bundles updated in game), retrieves them at once or through a
// background queue that honours each group's network timing and a cap on parallel groups, suspends
// Wi-Fi-only groups on mobile data and resumes them on Wi-Fi, reports to events and per-listener
// callbacks, and keeps the unfinished retrievals in the preferences ("__WaitAndRetrievingTasks")
// so that they go on after a restart. Main thread; the events may be subscribed to from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/Runtime/Collection/InsertionOrderedMap.h"
#include "host/base/CancellationToken.h"
#include "host/device/Reachability.h"
#include "host/routine/Task.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/SharedEvent.h"
#include "resources/Runtime/Streaming/StreamingGroup.h"

namespace Qor::ResourceManagement {

class BundleManifest;

class StreamingManager {
public:
    static constexpr const char* RetrieveTaskPrefKey = "__WaitAndRetrievingTasks";

    struct GroupRetrieveListener {
        std::function<void(float, float)> onProgress;
        std::function<void()> onComplete;
        std::function<void(const RetrieveResult&)> onError;
    };
    using Groups = InsertionOrderedMap<std::string, std::shared_ptr<StreamingGroup>>;
    using Task = std::tuple<std::string, ResourceManagement::RetrieveTiming, RetrieveType>;

    // --- Events ---
    static SharedEvent<>& Initialized();
    static SharedEvent<Host::NetworkReachability, Host::NetworkReachability>& OnNetworkReachabilityChanged();
    static SharedEvent<const std::string&>& OnGroupRetrieveCompleted();
    static SharedEvent<const std::string&, const RetrieveResult&>& OnDownloadException();

    // --- Life cycle ---
    // After the resource system's start and the manifest pull (the merged manifest and the
    // server's source list set): builds the groups, restores the saved tasks, retrieves the
    // settings' groups and the hot-fix group, then raises Initialized. Registers Update on the
    // asset manager's per-frame action.
    static Host::Task<> Init(Host::CancellationToken cancelToken = {});
    static void DeInit() { CancelAllGroups(); }
    static void OnApplicationPause() { SaveWaitAndRetrievingTasks(); }
    static void OnApplicationQuit() { CancelAllGroups(); }
    static void Update();

    // --- Queries ---
    static Host::NetworkReachability InternetReachability() { return Host::Reachability::Current(); }
    static bool WifiAvailable();
    static bool IsGroupsInit();
    static const Groups& AllGroups();
    static bool TryGetGroup(std::string_view groupName, std::shared_ptr<StreamingGroup>& group);
    static std::shared_ptr<StreamingGroup> GetGroup(std::string_view groupName);
    static bool IsGroupReady(std::string_view groupName);
    static bool IsGroupSuspended(std::string_view groupName);
    static bool IsGroupWaiting(std::string_view groupName);
    static bool IsGroupRetrieving(std::string_view groupName);
    static std::int64_t GetGroupSize(std::string_view groupName);
    static std::int64_t GetGroupUnDownloadedSize(std::string_view groupName);
    static int GetChangedCount();
    // The background cap (the settings' streamingThreshold once Init ran).
    static int RetrieveMax();

    // --- Retrieval control ---
    static void RetrieveGroup(const std::string& groupName, ResourceManagement::RetrieveTiming timing,
                              RetrieveType retrieveType);
    static void CancelGroup(const std::string& groupName);
    static void SuspendGroup(const std::string& groupName);
    static void ResumeGroup(const std::string& groupName);
    static void ResumeGroup(const std::string& groupName, ResourceManagement::RetrieveTiming timing);
    static void CancelAllGroups();

    // --- Listeners (a listener is named by a key text) ---
    static void RegisterGroupRetrieveEvent(const std::string& listener, const std::string& groupName,
                                           std::function<void(float, float)> onProgress,
                                           std::function<void()> onComplete,
                                           std::function<void(const RetrieveResult&)> onError);
    static void UnregisterGroupRetrieveEvent(const std::string& listener, const std::string& groupName);

    // --- Building groups ---
    static void AddGroup(const BundleManager::DataMap* bundleDatas);
    static void AddGroup(const std::string& groupName, const BundleManager::DataMap& bundleDatas);
    static void AddGroup(const std::string& groupName, const std::vector<std::shared_ptr<BundleData>>* bundleDatas);
    static Host::Task<bool> AddGroup(std::string groupName, std::shared_ptr<BundleManifest> bundleManifest,
                                     Host::CancellationToken cancelToken);
    // The manifest's bundles neither packaged nor cached, found on the pool from the manifest
    // (which must not change until the task ends) and a copy of the package list taken here on the
    // main thread.
    static Host::Task<BundleManager::DataMap> GetChangedDataThreaded(std::shared_ptr<BundleManifest> bundleManifest,
                                                                     Host::CancellationToken cancelToken);

    // --- The saved task list ---
    static void SaveWaitAndRetrievingTasks();
    static void RestoreWaitAndRetrievingTasks();
    static void GetWaitAndRetrievingTasks(std::vector<Task>& tasks);

private:
    static void CheckNetworkReachability();
    static void UpdateWaitingGroups();
    static void UpdateRetrievingGroupsByNetworkReachability();
    static void StartRetrieve(const std::string& groupName, ResourceManagement::RetrieveTiming timing, bool immediate);
    static void OnGroupDownloading(const std::string& groupName, float downloaded, float total);
    static void OnGroupDownloadCompleted(const std::string& groupName);
    static void OnGroupDownloadError(const std::string& groupName, const RetrieveResult& result);
    static Host::Task<> RetrieveStreamingGroupFromSettings(Host::CancellationToken cancelToken);
    static Host::Task<> SettleGroups(Host::CancellationToken cancelToken);
};

}  // namespace Qor::ResourceManagement
