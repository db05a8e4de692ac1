/*
 * Keeps the table of streaming groups and decides when each one downloads. Init builds the groups
 * from the bundle records, requests again what an earlier CancelAllGroups saved and then what the
 * settings ask for. RetrieveGroup either starts a group at once or leaves it in m_WaitingGroups,
 * from which Update starts queued groups within m_RetrieveMax. StartRetrieve passes the group's
 * callbacks on to the registered listeners and takes the name off the running lists when the run
 * ends. The methods share one ManagerState, and a group must be in its table before it can be
 * retrieved.
 */
#include "resources/Runtime/Streaming/StreamingManager.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Utils/StringBuilderCache.h"
#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include "host/base/OperationCanceled.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/PoolTask.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/Preferences.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/BundleSourceMgr.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::ResourceManagement {

namespace {

using Listeners = InsertionOrderedMap<std::string, StreamingManager::GroupRetrieveListener>;

// A name moves from m_WaitingGroups to one of the two running lists, or goes straight to the
// immediate one, and leaves when its run ends or is cancelled. m_RetrieveMax limits the background
// list; the immediate list has no limit, and while it holds a name no queued group is started.
struct ManagerState {
    ManagerState() = default;
    explicit ManagerState(Host::EngineContext&) {}
    SharedEvent<> initialized;
    SharedEvent<Host::NetworkReachability, Host::NetworkReachability> networkChanged;
    SharedEvent<const std::string&> groupCompleted;
    SharedEvent<const std::string&, const RetrieveResult&> downloadException;
    int m_RetrieveMax = 4;
    bool m_GroupsInit = false;
    Host::NetworkReachability m_CurrentNetwork = Host::NetworkReachability::NotReachable;
    StreamingManager::Groups m_Groups;
    InsertionOrderedMap<std::string, RetrieveTiming> m_WaitingGroups;
    std::vector<std::string> m_RetrievingBackground;
    std::vector<std::string> m_RetrievingImmediately;
    std::unordered_map<std::string, Listeners> m_GroupRetrieveEventListeners;
    bool updateRegistered = false;
    // Scratch lists reused every frame, so a frame with groups queued allocates nothing.
    std::vector<std::string> picked;
    std::vector<StreamingManager::GroupRetrieveListener> notified;
};

Host::EngineLocal<ManagerState> g_State;

ManagerState& State() {
    if (ManagerState* state = g_State.Get()) return *state;
    // No host runs: calls act on a throwaway state.
    static thread_local ManagerState none;
    return none;
}

void Tagged(const std::string& text, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, text, member);
}

bool Contains(const std::vector<std::string>& set, std::string_view name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}
void Insert(std::vector<std::string>& set, const std::string& name) {
    if (!Contains(set, name)) set.push_back(name);
}
void Erase(std::vector<std::string>& set, std::string_view name) {
    std::erase(set, name);
}

// Accepts a number or a name, with blanks around it trimmed: " 2 " gives the value 2, while "2x"
// is not a whole number and goes on to the name lookup. A number is cast without a check against
// the named values, and value is left as it was on failure.
template <typename E>
bool ParseEnum(std::string_view text, E& value) {
    const std::string trimmed = Host::TextUtil::Trim(text);
    // text now views the local string, so it must not be kept beyond this function.
    text = trimmed;
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
        value = static_cast<E>(number);
        return true;
    }
    const auto parsed = Host::EnumNamesOf<E>()->Parse(text);
    if (parsed) value = static_cast<E>(*parsed);
    return parsed.has_value();
}

// The group of that name, made when it is new.
StreamingGroup& GroupFor(ManagerState& s, const std::string& name) {
    auto* group = s.m_Groups.Find(name);
    if (!group) group = &s.m_Groups.Add(name, std::make_shared<StreamingGroup>(name));
    return **group;
}

template <typename E>
std::string_view NameOf(E value) {
    for (const auto& e : Host::EnumNamesOf<E>()->Entries())
        if (e.value == static_cast<std::int64_t>(value)) return e.name;
    return {};
}

}  // namespace

SharedEvent<>& StreamingManager::Initialized() {
    return State().initialized;
}
SharedEvent<Host::NetworkReachability, Host::NetworkReachability>& StreamingManager::OnNetworkReachabilityChanged() {
    return State().networkChanged;
}
SharedEvent<const std::string&>& StreamingManager::OnGroupRetrieveCompleted() {
    return State().groupCompleted;
}
SharedEvent<const std::string&, const RetrieveResult&>& StreamingManager::OnDownloadException() {
    return State().downloadException;
}

// --- Life cycle ---

Host::Task<> StreamingManager::Init(Host::CancellationToken cancelToken) {
    ManagerState& s = State();
    s.m_CurrentNetwork = InternetReachability();
    // The tables are emptied first so that a repeated Init does not carry old tasks over;
    // subscribers of the events are kept.
    s.m_RetrievingBackground.clear();
    s.m_RetrievingImmediately.clear();
    s.m_Groups.Clear();
    s.m_WaitingGroups.Clear();
    s.m_GroupRetrieveEventListeners.clear();
    const auto settings = StreamingSettings::Get();
    s.m_RetrieveMax = settings ? settings->streamingThreshold : 4;
    if (!s.updateRegistered) {
        AssetMgrProxy::OnUpdate().Add(&g_State, [] { Update(); });
        s.updateRegistered = true;
    }
    auto fromSettings = RetrieveStreamingGroupFromSettings(cancelToken);
    co_await fromSettings;
    // Raised after the groups are built and the first retrievals requested, so a handler can query
    // them. In LocalAsset mode it is raised too, without SettleGroups having run. A cancellation
    // leaves Init as an exception before this point.
    State().initialized.Raise();
}

// The network check goes first, so running groups are suspended or resumed before new ones are
// taken from the queue.
void StreamingManager::Update() {
    CheckNetworkReachability();
    UpdateWaitingGroups();
}

Host::Task<> StreamingManager::RetrieveStreamingGroupFromSettings(Host::CancellationToken cancelToken) {
    if (ResourceMgr::LoadType() == AssetType::LocalAsset) co_return;
    // The groups must be settled before the loop below, because RetrieveGroup logs an error and
    // returns for a name it does not find.
    auto settle = SettleGroups(cancelToken);
    co_await settle;
    const auto settings = StreamingSettings::Get();
    if (!settings) co_return;
    for (const auto& [name, setting] : settings->streamingGroups.Entries())
        RetrieveGroup(name, setting.retrieveTiming, setting.retrieveType);
    const std::string hotfix = settings->hotfixGroup;
    // SettleGroups passes the remote changes to AddGroup, which makes no group from an empty map,
    // so with nothing to update the group may not exist.
    if (!State().m_Groups.Contains(hotfix)) {
        Tagged("Hotfix group not found, skipped.", "RetrieveStreamingGroupFromSettings");
        co_return;
    }
    const std::string listener = "Streaming_" + hotfix;
    // Registered before the retrieval so that its completion is not missed. The callback removes
    // its own listener, which works because Trigger calls a copy; the copy also keeps the captured
    // strings alive during the removal.
    RegisterGroupRetrieveEvent(
        listener, hotfix, nullptr,
        [listener, hotfix] {
            auto save = BundleSourceMgr::SaveRemoteSourceManifestToCache(false);
            save.Forget();
            UnregisterGroupRetrieveEvent(listener, hotfix);
        },
        nullptr);
    RetrieveGroup(hotfix, settings->defaultRetrieveTiming, RetrieveType::Background);
}

Host::Task<> StreamingManager::SettleGroups(Host::CancellationToken cancelToken) {
    auto frame = Host::NextFrame();
    co_await frame;
    State().m_Groups.Clear();
    if (cancelToken.IsCancellationRequested()) throw Host::OperationCanceled();
    AddGroup(&BundleManager::Datas());
    const auto settings = StreamingSettings::Get();
    if (settings && BundleSourceMgr::Remote()) {
        BundleManager::DataMap hotfix;
        BundleManager::GetRemoteBundleDatas(hotfix, UpdateType::UpdateInGame, nullptr);
        AddGroup(settings->hotfixGroup, hotfix);
    }
    // The restore comes last because it goes through RetrieveGroup, which accepts names already in
    // the table and no others.
    State().m_GroupsInit = true;
    RestoreWaitAndRetrievingTasks();
}

// --- Queries ---

bool StreamingManager::WifiAvailable() {
    return InternetReachability() == Host::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool StreamingManager::IsGroupsInit() {
    return ResourceMgr::LoadType() == AssetType::LocalAsset || State().m_GroupsInit;
}

const StreamingManager::Groups& StreamingManager::AllGroups() {
    return State().m_Groups;
}

int StreamingManager::RetrieveMax() {
    return State().m_RetrieveMax;
}

bool StreamingManager::TryGetGroup(std::string_view groupName, std::shared_ptr<StreamingGroup>& group) {
    const auto* found = State().m_Groups.Find(std::string(groupName));
    group = found ? *found : nullptr;
    return group != nullptr;
}

std::shared_ptr<StreamingGroup> StreamingManager::GetGroup(std::string_view groupName) {
    std::shared_ptr<StreamingGroup> group;
    if (!TryGetGroup(groupName, group)) D::Error("Streaming Group named " + std::string(groupName) + " not found.");
    return group;
}

// An unknown name logs an error and counts as ready, so a caller that waits for the group does not
// wait for good.
bool StreamingManager::IsGroupReady(std::string_view groupName) {
    if (ResourceMgr::LoadType() == AssetType::LocalAsset) return true;
    std::shared_ptr<StreamingGroup> group;
    if (TryGetGroup(groupName, group)) return group->IsReady();
    D::Error("Streaming group named \"" + std::string(groupName) + "\" not found.");
    return true;
}

bool StreamingManager::IsGroupSuspended(std::string_view groupName) {
    std::shared_ptr<StreamingGroup> group;
    return TryGetGroup(groupName, group) && group->Status() == RetrieveStatus::Suspended;
}

bool StreamingManager::IsGroupWaiting(std::string_view groupName) {
    return State().m_WaitingGroups.Contains(std::string(groupName));
}

// Covers the queue as well as the running lists. Suspended groups stay on their list, so they
// answer true too.
bool StreamingManager::IsGroupRetrieving(std::string_view groupName) {
    const ManagerState& s = State();
    return IsGroupWaiting(groupName) || Contains(s.m_RetrievingBackground, groupName) ||
           Contains(s.m_RetrievingImmediately, groupName);
}

std::int64_t StreamingManager::GetGroupSize(std::string_view groupName) {
    const auto group = GetGroup(groupName);
    return group ? group->GetSize() : 0;
}

std::int64_t StreamingManager::GetGroupUnDownloadedSize(std::string_view groupName) {
    const auto group = GetGroup(groupName);
    return group ? group->GetUnDownloadedSize() : 0;
}

// A missing bundle that belongs to two groups is counted twice.
int StreamingManager::GetChangedCount() {
    if (!IsGroupsInit()) return 0;
    int count = 0;
    for (const auto& [name, group] : State().m_Groups) count += group->ChangedCount();
    return count;
}

// --- Retrieval control ---

void StreamingManager::RetrieveGroup(const std::string& groupName, RetrieveTiming timing, RetrieveType retrieveType) {
    // The checks go from finished to new: a ready group is left alone, a running one may be
    // promoted or resumed, and what remains is started at once or queued.
    ManagerState& s = State();
    std::shared_ptr<StreamingGroup> group;
    if (!TryGetGroup(groupName, group)) {
        D::Error("'" + groupName + "' not found, confirm if it is a streaming group");
        return;
    }
    if (group->IsReady()) {
        Tagged("Streaming group '" + groupName + "' is ready", "RetrieveGroup");
        return;
    }
    if (group->IsRetrieving()) {
        Tagged("Streaming group '" + groupName + "' is retrieving", "RetrieveGroup");
        // Promotion moves the name between the lists without touching the run, which keeps the
        // callbacks it was started with. It frees a background slot, yet the queue stands still
        // while the name is on the immediate list.
        if (retrieveType == RetrieveType::Immediately && Contains(s.m_RetrievingBackground, groupName)) {
            Tagged("Switch Streaming group '" + groupName + "' to immediately retrieving.", "RetrieveGroup");
            Erase(s.m_RetrievingBackground, groupName);
            Insert(s.m_RetrievingImmediately, groupName);
        }
        if (group->Status() == RetrieveStatus::Suspended) {
            Tagged("Streaming group '" + groupName + "' is suspended, resume it", "RetrieveGroup");
            group->SetRetrieveTiming(timing);
            group->ResumeRetrieveInternal();
        }
        return;
    }
    if (retrieveType == RetrieveType::Immediately) {
        // Taken out of the queue so that UpdateWaitingGroups does not start it a second time. The
        // name goes on the list before the start, so that a run ending within the call still finds
        // it to remove.
        s.m_WaitingGroups.Remove(groupName);
        Insert(s.m_RetrievingImmediately, groupName);
        StartRetrieve(groupName, timing, true);
        return;
    }
    // Nothing is downloaded yet; a later Update with a free slot and a suitable network picks it
    // up. Asking again for a waiting group replaces its timing.
    s.m_WaitingGroups.Set(groupName, timing);
    group->SetStatus(RetrieveStatus::Waiting);
}

void StreamingManager::StartRetrieve(const std::string& groupName, RetrieveTiming timing, bool immediate) {
    std::shared_ptr<StreamingGroup> group;
    if (!TryGetGroup(groupName, group)) return;
    // Captures by value, since the run can end after this function has returned. A run started in
    // the background may have been promoted meanwhile, so it is removed from both lists; one
    // started as immediate is taken off that list alone.
    const auto leave = [groupName, immediate] {
        ManagerState& s = State();
        Erase(s.m_RetrievingImmediately, groupName);
        if (!immediate) Erase(s.m_RetrievingBackground, groupName);
    };
    // Weak, so the callback does not itself keep the group alive; the result is read from the
    // group when the callback runs.
    std::weak_ptr<StreamingGroup> weak = group;
    group->Retrieve(
        timing, [groupName](float downloaded, float total) { OnGroupDownloading(groupName, downloaded, total); },
        [groupName, leave] {
            OnGroupDownloadCompleted(groupName);
            leave();
        },
        [groupName, leave, weak] {
            const auto g = weak.lock();
            OnGroupDownloadError(groupName, g ? g->Result() : RetrieveResult::clear());
            leave();
        });
}

// Works for queued groups as well as running ones. A cancelled run reports through its error
// callback as it winds down, so listeners can hear of it after the name has left the lists.
void StreamingManager::CancelGroup(const std::string& groupName) {
    if (const auto group = GetGroup(groupName)) group->CancelRetrieve();
    ManagerState& s = State();
    s.m_WaitingGroups.Remove(groupName);
    Erase(s.m_RetrievingBackground, groupName);
    Erase(s.m_RetrievingImmediately, groupName);
}

// The name stays on its running list, so a suspended background group goes on holding its slot.
void StreamingManager::SuspendGroup(const std::string& groupName) {
    if (const auto group = GetGroup(groupName)) group->SuspendRetrieve();
}

void StreamingManager::ResumeGroup(const std::string& groupName) {
    std::shared_ptr<StreamingGroup> group;
    if (TryGetGroup(groupName, group) && group->Status() == RetrieveStatus::Suspended) group->ResumeRetrieveInternal();
}

void StreamingManager::ResumeGroup(const std::string& groupName, RetrieveTiming timing) {
    const auto group = GetGroup(groupName);
    if (!group || group->Status() != RetrieveStatus::Suspended) return;
    group->SetRetrieveTiming(timing);
    group->ResumeRetrieveInternal();
}

void StreamingManager::CancelAllGroups() {
    // Saved before anything is cancelled, because the list is built from the tables emptied below.
    SaveWaitAndRetrievingTasks();
    ManagerState& s = State();
    for (auto* set : {&s.m_RetrievingBackground, &s.m_RetrievingImmediately}) {
        // The names are moved out first: a run that ends on cancelling erases its name from these
        // same lists, which would upset a loop over them.
        const std::vector<std::string> names = std::move(*set);
        set->clear();
        for (const auto& name : names) {
            std::shared_ptr<StreamingGroup> group;
            if (TryGetGroup(name, group)) group->CancelRetrieve();
        }
    }
    s.m_WaitingGroups.Clear();
}

// --- Every frame ---

void StreamingManager::CheckNetworkReachability() {
    ManagerState& s = State();
    const auto current = InternetReachability();
    if (current == s.m_CurrentNetwork) return;
    // The groups are adjusted before the event, so its handlers see them already suspended or
    // resumed. m_CurrentNetwork keeps the old value until the handlers have returned.
    UpdateRetrievingGroupsByNetworkReachability();
    const auto previous = s.m_CurrentNetwork;
    s.networkChanged.Raise(previous, current);
    State().m_CurrentNetwork = current;
}

void StreamingManager::UpdateRetrievingGroupsByNetworkReachability() {
    const auto network = InternetReachability();
    // With no network at all nothing is suspended here, as a running group waits for the
    // connection itself in DownloadAssetBundles.
    if (network == Host::NetworkReachability::NotReachable) return;
    const bool wifi = network == Host::NetworkReachability::ReachableViaLocalAreaNetwork;
    ManagerState& s = State();
    for (const auto* set : {&s.m_RetrievingImmediately, &s.m_RetrievingBackground})
        for (const auto& name : *set) {
            std::shared_ptr<StreamingGroup> group;
            if (!TryGetGroup(name, group) || group->RetrieveTiming() != RetrieveTiming::WifiAvailable) continue;
            if (!wifi)
                group->SuspendRetrieve();
            else if (group->Status() == RetrieveStatus::Suspended)
                group->ResumeRetrieveInternal();
        }
}

void StreamingManager::UpdateWaitingGroups() {
    ManagerState& s = State();
    const int background = static_cast<int>(s.m_RetrievingBackground.size());
    if (s.m_WaitingGroups.empty() || !s.m_RetrievingImmediately.empty() || background >= s.m_RetrieveMax) return;
    // Free slots, or the queue length if that is smaller: with a limit of 4, three running and
    // five waiting, min(5, 4 - 3) = 1 group starts in this pass.
    const int count = std::min(static_cast<int>(s.m_WaitingGroups.size()), s.m_RetrieveMax - background);
    const auto network = InternetReachability();
    if (network == Host::NetworkReachability::NotReachable) return;
    const bool wifi = network == Host::NetworkReachability::ReachableViaLocalAreaNetwork;
    s.picked.clear();
    for (const auto& [name, timing] : s.m_WaitingGroups) {
        if (static_cast<int>(s.picked.size()) >= count) break;
        // A group that waits for wifi is passed over on another network without using up a slot,
        // so those behind it can still start.
        if (wifi || timing == RetrieveTiming::AnyTime) s.picked.push_back(name);
    }
    if (s.picked.empty()) return;
    // StartRetrieve can reach callbacks, so the loop walks its own copy, which nothing they do to
    // the shared scratch list can change.
    const std::vector<std::string> picked = s.picked;
    for (const auto& name : picked) {
        const auto group = GetGroup(name);
        // Read before the entry is removed, as the queue holds the timing this request was made
        // with.
        const RetrieveTiming timing = State().m_WaitingGroups.At(name);
        State().m_WaitingGroups.Remove(name);
        Insert(State().m_RetrievingBackground, name);
        if (group) StartRetrieve(name, timing, false);
    }
}

// --- Notifications ---

namespace {
template <typename Call>
void Trigger(const std::string& groupName, const Call& call) {
    ManagerState& s = State();
    const auto it = s.m_GroupRetrieveEventListeners.find(groupName);
    if (it == s.m_GroupRetrieveEventListeners.end()) return;
    // A copy, so a callback may unregister itself or others.
    std::vector<StreamingManager::GroupRetrieveListener> copy;
    copy.reserve(it->second.size());
    // Because of the copy, a listener removed during the round is still called in it, and one
    // added is first called at the next event.
    for (const auto& [key, listener] : it->second) copy.push_back(listener);
    for (const auto& listener : copy) call(listener);
}
}  // namespace

void StreamingManager::OnGroupDownloading(const std::string& groupName, float downloaded, float total) {
    Trigger(groupName, [&](const GroupRetrieveListener& l) {
        if (l.onProgress) l.onProgress(downloaded, total);
    });
}

void StreamingManager::OnGroupDownloadCompleted(const std::string& groupName) {
    State().groupCompleted.Raise(groupName);
    Trigger(groupName, [](const GroupRetrieveListener& l) {
        if (l.onComplete) l.onComplete();
    });
}

void StreamingManager::OnGroupDownloadError(const std::string& groupName, const RetrieveResult& result) {
    State().downloadException.Raise(groupName, result);
    Trigger(groupName, [&](const GroupRetrieveListener& l) {
        if (l.onError) l.onError(result);
    });
}

// --- Listeners ---

void StreamingManager::RegisterGroupRetrieveEvent(const std::string& listener, const std::string& groupName,
                                                  std::function<void(float, float)> onProgress,
                                                  std::function<void()> onComplete,
                                                  std::function<void(const RetrieveResult&)> onError) {
    // There is one entry per listener name and group: registering the name again replaces all
    // three callbacks, and each of them may be null.
    Listeners& table = State().m_GroupRetrieveEventListeners[groupName];
    if (table.Contains(listener))
        D::Error(Host::Format("Group event listener {0} on group {1} exist, overwrite it", listener, groupName));
    table.Set(listener, GroupRetrieveListener{std::move(onProgress), std::move(onComplete), std::move(onError)});
}

void StreamingManager::UnregisterGroupRetrieveEvent(const std::string& listener, const std::string& groupName) {
    auto& all = State().m_GroupRetrieveEventListeners;
    const auto it = all.find(groupName);
    if (it == all.end()) return;
    it->second.Remove(listener);
    // An empty table is dropped, so Trigger stops at its first lookup for a group nobody listens
    // to.
    if (it->second.empty()) all.erase(it);
}

// --- Building groups ---

void StreamingManager::AddGroup(const BundleManager::DataMap* bundleDatas) {
    if (!bundleDatas) return;
    ManagerState& s = State();
    // A record naming several groups is shared by them. Refresh waits until the end, since it
    // measures the group's bundles on disk and a group may gain many of them here.
    for (const auto& [key, data] : *bundleDatas) {
        if (!data || data->groups.empty()) continue;
        for (const auto& name : data->Groups()) {
            if (!name.empty()) GroupFor(s, name).AddBundleData(data);
        }
    }
    for (const auto& [name, group] : s.m_Groups) group->Refresh();
}

void StreamingManager::AddGroup(const std::string& groupName, const BundleManager::DataMap& bundleDatas) {
    if (bundleDatas.empty() || groupName.empty()) return;
    StreamingGroup& group = GroupFor(State(), groupName);
    for (const auto& [key, data] : bundleDatas) group.AddBundleData(data);
    group.Refresh();
}

void StreamingManager::AddGroup(const std::string& groupName,
                                const std::vector<std::shared_ptr<BundleData>>* bundleDatas) {
    if (!bundleDatas || groupName.empty()) return;
    // Unlike the map overload, an empty list does make a group here. Its size is 0, Refresh sets
    // its progress to 1 and IsReady then answers true.
    StreamingGroup& group = GroupFor(State(), groupName);
    for (const auto& data : *bundleDatas) group.AddBundleData(data);
    group.Refresh();
}

Host::Task<bool> StreamingManager::AddGroup(std::string groupName, std::shared_ptr<BundleManifest> bundleManifest,
                                            Host::CancellationToken cancelToken) {
    if (!bundleManifest || groupName.empty()) co_return false;
    // The scan asks CacheWatcher about hashes, so it starts once the watcher is ready. False as a
    // result covers a null manifest, an empty name and a manifest with nothing to fetch; no group
    // is made then.
    auto ready = Host::WaitUntilAsync([] { return CacheWatcher::Ready(); }, cancelToken);
    co_await ready;
    auto scan = GetChangedDataThreaded(bundleManifest, cancelToken);
    const BundleManager::DataMap changed = co_await scan;
    if (changed.empty()) co_return false;
    AddGroup(groupName, changed);
    co_return true;
}

Host::Task<BundleManager::DataMap> StreamingManager::GetChangedDataThreaded(
    std::shared_ptr<BundleManifest> bundleManifest, Host::CancellationToken cancelToken) {
    if (!bundleManifest) co_return BundleManager::DataMap{};
    // The package list may change here meanwhile, so the pool reads a copy of it taken now; the
    // cache watcher's sets are guarded by it; the manifest, which the caller keeps as it is while
    // it is scanned (a pulled manifest never changes), is read in place. The pool builds the
    // result too, so that a large manifest costs the main thread next to nothing.
    auto packaged = std::make_shared<const std::unordered_map<std::string, std::string>>(BundleManager::LocalBundles());
    auto work = Host::RunOnPool([bundleManifest, packaged, cancelToken] {
        auto changed = std::make_shared<BundleManager::DataMap>();
        for (const auto& [key, data] : bundleManifest->Datas()) {
            // Checked at each entry, so a cancelled scan of a long manifest stops early.
            if (cancelToken.IsCancellationRequested()) throw Host::OperationCanceled();
            if (!data) continue;
            // Name and hash must both match: a package holding the bundle under another hash does
            // not count, and the bundle is taken as changed unless the cache has the manifest's
            // hash.
            const auto it = packaged->find(data->bundleName);
            const bool inPack = it != packaged->end() && it->second == data->bundleHash;
            if (!inPack && !CacheWatcher::Exists(data->bundleHash)) changed->Set(key, data);
        }
        return changed;
    });
    // Handed over whole: a task's result is read by copy.
    const std::shared_ptr<BundleManager::DataMap> changed = co_await work;
    // Catches a cancellation that came after the pool's last check, so AddGroup does not build a
    // group from a cancelled scan.
    if (cancelToken.IsCancellationRequested()) throw Host::OperationCanceled();
    co_return std::move(*changed);
}

// --- The saved task list ---

void StreamingManager::GetWaitAndRetrievingTasks(std::vector<Task>& tasks) {
    const ManagerState& s = State();
    const auto timingOf = [](const std::string& name) {
        std::shared_ptr<StreamingGroup> group;
        return TryGetGroup(name, group) ? group->RetrieveTiming() : RetrieveTiming::AnyTime;
    };
    // Immediate, background, waiting: the restored tasks are requested in this order. A running
    // group's timing comes from the group, as its queue entry is gone.
    for (const auto& name : s.m_RetrievingImmediately)
        tasks.emplace_back(name, timingOf(name), RetrieveType::Immediately);
    for (const auto& name : s.m_RetrievingBackground)
        tasks.emplace_back(name, timingOf(name), RetrieveType::Background);
    for (const auto& [name, timing] : s.m_WaitingGroups) tasks.emplace_back(name, timing, RetrieveType::Background);
}

void StreamingManager::SaveWaitAndRetrievingTasks() {
    std::vector<Task> tasks;
    GetWaitAndRetrievingTasks(tasks);
    // With nothing to save, a list stored earlier stays as it is.
    if (tasks.empty()) return;
    const auto builder = StringBuilderCache::Acquire(256);
    // Each task becomes name, timing and type joined by commas and closed by a bar, for example
    // "a,AnyTime,Background|" for a waiting group "a". Nothing is escaped, so a comma in a group
    // name gives a fourth field and the task is refused on restore.
    for (const auto& [name, timing, type] : tasks) {
        *builder += name;
        *builder += ',';
        *builder += NameOf(timing);
        *builder += ',';
        *builder += NameOf(type);
        *builder += '|';
    }
    Host::Preferences::SetString(RetrieveTaskPrefKey, StringBuilderCache::GetStringAndRelease(builder));
    Host::Preferences::Save();
}

void StreamingManager::RestoreWaitAndRetrievingTasks() {
    if (!Host::Preferences::HasKey(RetrieveTaskPrefKey)) return;
    const std::string value = Host::Preferences::GetString(RetrieveTaskPrefKey);
    std::string_view rest = value;
    // For "a,AnyTime,Background|" the first round takes the piece before the bar and leaves rest
    // empty, which ends the loop. Without a closing bar the piece is the whole of rest, so the
    // last task is read either way. The views point into value, which must stay unchanged
    // meanwhile.
    while (!rest.empty()) {
        const auto bar = rest.find('|');
        const std::string_view piece = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        if (piece.empty()) continue;
        std::vector<std::string_view> fields;
        std::string_view p = piece;
        for (;;) {
            const auto comma = p.find(',');
            fields.push_back(p.substr(0, comma));
            if (comma == std::string_view::npos) break;
            p = p.substr(comma + 1);
        }
        RetrieveTiming timing{};
        RetrieveType type{};
        // A piece that does not parse is logged and skipped, and the ones after it are still
        // restored.
        if (fields.size() == 3 && ParseEnum(fields[1], timing) && ParseEnum(fields[2], type))
            RetrieveGroup(std::string(fields[0]), timing, type);
        else
            D::Error("Failed to restore streaming task: " + std::string(piece));
    }
    // Deleted after use, so a saved list is restored once.
    Host::Preferences::DeleteKey(RetrieveTaskPrefKey);
}

}  // namespace Qor::ResourceManagement
