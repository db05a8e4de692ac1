/*
 * Fired events travel through a queue: FireEvent hands a delivery to VynThreadMgr, and
 * PumpWhenDue, called through the lane that RegisterUpdate adds, runs it later. Typed and named
 * events share SetListener, RemoveListener and Deliver, but a typed firing fixes its listeners
 * when fired and a named one reads them when delivered. Notifications bypass the queue:
 * PushNotification walks an immutable list that ChangeNotificationHandel replaces. The login
 * accessors fill their members on demand, and Logout clears those members together with the stored
 * values.
 */
#include "services/Runtime/Core/V3SDKManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Threads.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/routine/MainThreadQueue.h"
#include "host/storage/Preferences.h"
#include "platform/keystore/ProtectedStore.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/VYNCoroutineMgr.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
Host::EngineLocal<V3SDKManager> g_hub;

// A line is dropped when there is no log object to take it.
void Log(const std::string& message) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(message);
}

void LogError(const std::string& message) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(message);
}
}  // namespace

V3SDKManager* V3SDKManager::Instance() {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::Instance");
    return g_hub.Get();
}

V3SDKManager::V3SDKManager(Host::EngineContext& /*engine*/) {
    // The main thread of the services client is the host's: its first use of the queue is here.
    VynThreadMgr::Init();
}

void V3SDKManager::RegisterUpdate() {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::RegisterUpdate");
    if (hasRegisterUpdate) {
        Log("already has register update");
        return;
    }
    // Set before the work and taken back in the catch below, so a failed attempt does not block
    // the next call.
    hasRegisterUpdate = true;
    try {
        Log("Start register new Update.");
        Host::World* world = Host::World::Current();
        if (!world) throw std::logic_error("no world runs");
        Host::GameObject* go = world->CreateGameObject("VYNCoroutineMgr");
        world->DontDestroyOnLoad(go);
        go->AddComponent<VYNCoroutineMgr>();
        const Host::Time::State* time = Host::Time::Current();
        // The first pump falls one interval from now; with no clock yet it is due at 0.1, so the
        // first reading past that runs it.
        nextPump = (time ? time->realtime : 0.0) + UpdateFrequency;
        pumpLane = Host::MainThreadQueue::AddLane([this] { PumpWhenDue(); });
        if (!pumpLane) throw std::logic_error("the host's main-thread queue took no pump");
    } catch (...) {
        // Reopens registration: with the flag left set, each later call would return early and no
        // pump would ever be added.
        hasRegisterUpdate = false;
        const std::string line =
            "SDKManager registerUpdate cause exception inner, e = " + Host::CaughtException::Current().message;
        LogError(line);
        if (const auto upload = Utils::UploadLogUtil::Instance())
            upload->UploadKeyLogs(Utils::UploadLogUtil::V3SdkManagerInit, line, "");
    }
}

V3SDKManager::~V3SDKManager() {
    // The lane's callback holds a plain pointer to this hub, so it must go before the members it
    // reads do.
    Host::MainThreadQueue::RemoveLane(pumpLane);
}

// Real time rather than the game's scaled time: a view that pauses the game must not hold back the
// answers of a login, a purchase or a chat.
void V3SDKManager::PumpWhenDue() {
    const Host::Time::State* time = Host::Time::Current();
    // The small tolerance lets a frame that lands a rounding error short of the due time pump now
    // instead of one frame later. Without a clock nothing is pumped.
    if (!time || time->realtime + 1e-6 < nextPump) return;
    // Counted from now, not from the missed due time, so a long frame causes one pump and no
    // burst: due at 5.0 and reached at 5.7, the next is due at about 5.8. It is set before the
    // run, so a run that throws also waits the full interval.
    nextPump = time->realtime + UpdateFrequency;
    try {
        VynThreadMgr::FixedUpdate();
    } catch (...) {
        // The exception ends here and does not reach the host's queue; the lane stays and pumps
        // again when next due.
        LogError("SDKManager FixedUpdate cause exception, e = " + Host::CaughtException::Current().message);
    }
}

void V3SDKManager::SetInternalLogEnable(bool enable) {
    Utils::LogUtil::SetInternalLogEnable(enable);
}

void V3SDKManager::SetListener(Listeners& listeners, const void* listener, EventCallback callback,
                               Host::WeakGuard guard) {
    // Gone listeners are dropped before the key search, because a new object can have the address
    // of a destroyed one. It then joins at the end instead of inheriting the old entry's place.
    std::erase_if(listeners, [](const Listener& entry) { return entry.guard.Expired(); });
    for (auto& entry : listeners)
        if (entry.key == listener) {
            // The guard is replaced with the callback, since the two must describe the same
            // registration.
            entry.callback = std::move(callback);
            entry.guard = std::move(guard);
            return;
        }
    listeners.push_back(Listener{listener, std::move(callback), std::move(guard)});
}

// Leaves the list in its table even when it becomes empty. A later firing then still finds the
// event and delivers to nobody, without the "not exist" line.
void V3SDKManager::RemoveListener(Listeners& listeners, const void* listener) {
    std::erase_if(listeners, [listener](const Listener& entry) { return entry.key == listener; });
}

void V3SDKManager::RegisterEvent(V3EventType type, EventCallback callback, const void* listener,
                                 Host::WeakGuard guard) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::RegisterEvent");
    // Indexing makes the event's table on its first registration, and that table is what FireEvent
    // looks for.
    SetListener(m_eventTable[type], listener, std::move(callback), std::move(guard));
}

void V3SDKManager::UnregisterEvent(V3EventType type, const void* listener) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::UnregisterEvent");
    if (auto it = m_eventTable.find(type); it != m_eventTable.end()) RemoveListener(it->second, listener);
}

void V3SDKManager::UnregisterEvent(const void* listener) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::UnregisterEvent");
    // Only the lists are changed, never the map itself, so the iteration stays valid.
    for (auto& [type, listeners] : m_eventTable) RemoveListener(listeners, listener);
}

void V3SDKManager::UnregisterEvent(V3EventType type) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::UnregisterEvent");
    m_eventTable.erase(type);
}

void V3SDKManager::FireEvent(V3EventType type, EventArgs args) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::FireEvent");
    auto it = m_eventTable.find(type);
    if (it == m_eventTable.end()) {
        Log(Host::Format("FireEvent({0})not exist!", type));
        return;
    }
    // The list is copied into the task, so registrations made or removed before the pump do not
    // change this firing, and Deliver can iterate while a callback edits the table.
    VynThreadMgr::RunInMainThread([name = Host::ToString(type), listeners = it->second, args = std::move(args)] {
        Deliver(name, listeners, args);
    });
}

void V3SDKManager::Deliver(const std::string& name, const Listeners& listeners, const EventArgs& args) {
    // One failing listener must not keep the others (the timer service among them) from hearing.
    for (const Listener& listener : listeners) {
        // Tested right before each call, so a watched listener that an earlier callback of the
        // same delivery destroyed is skipped.
        if (!listener.callback || listener.guard.Expired()) continue;
        try {
            listener.callback(args);
        } catch (...) {
            LogError("FireEvent(" + name +
                     ") listener cause exception, e = " + Host::CaughtException::Current().message);
        }
    }
}

void V3SDKManager::RegisterEvent(const std::string& eventName, EventCallback callback, const void* listener,
                                 Host::WeakGuard guard) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::RegisterEvent");
    SetListener(m_eventList[eventName], listener, std::move(callback), std::move(guard));
}

void V3SDKManager::UnregisterEvent(const std::string& eventName, const void* listener) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::UnregisterEvent");
    if (auto it = m_eventList.find(eventName); it != m_eventList.end()) RemoveListener(it->second, listener);
}

void V3SDKManager::UnregisterEvent(const std::string& eventName) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::UnregisterEvent");
    m_eventList.erase(eventName);
}

void V3SDKManager::FireEvent(const std::string& eventName, EventArgs args) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::FireEvent");
    // The name needs a table at the time of firing: one registered between the firing and the pump
    // does not receive it.
    if (!m_eventList.contains(eventName)) {
        Log("FireEvent(" + eventName + ")not exist!");
        return;
    }
    VynThreadMgr::RunInMainThread([eventName, args = std::move(args)] {
        // The hub is looked up again instead of captured, since the task may run after it has
        // gone; the delivery is then dropped.
        V3SDKManager* hub = Instance();
        if (!hub) return;
        const auto it = hub->m_eventList.find(eventName);
        // A copy: a listener may register or unregister for the name while the delivery runs.
        if (it != hub->m_eventList.end()) Deliver(eventName, Listeners(it->second), args);
    });
}

std::vector<std::string> V3SDKManager::GetEventNames() const {
    std::vector<std::string> names;
    // A name whose listeners were all removed one by one is still listed, because its empty table
    // remains.
    for (const auto& [name, listeners] : m_eventList) names.push_back(name);
    return names;
}

// The key list is what refuses duplicates. AddNotificationHandel does not check, so a key added
// there twice is called twice at each push.
void V3SDKManager::RegistNotificationListener(const void* action, NotificationDelegate listener) {
    {
        std::lock_guard lock(notificationMutex);
        if (std::find(m_methodList.begin(), m_methodList.end(), action) != m_methodList.end()) return;
        m_methodList.push_back(action);
    }
    AddNotificationHandel(action, std::move(listener));
}

void V3SDKManager::RemoveNotification(const void* action) {
    {
        std::lock_guard lock(notificationMutex);
        const auto it = std::find(m_methodList.begin(), m_methodList.end(), action);
        // A key that came in through AddNotificationHandel alone is not in this list and stays;
        // RemoveNotificationHandel removes it.
        if (it == m_methodList.end()) return;
        m_methodList.erase(it);
    }
    RemoveNotificationHandel(action);
}

void V3SDKManager::RemoveAllNotification() {
    std::vector<const void*> registered;
    {
        std::lock_guard lock(notificationMutex);
        // Swapping takes the keys out in one step, so the lock is not held while the handlers are
        // changed one by one.
        registered.swap(m_methodList);
    }
    for (const void* action : registered) RemoveNotificationHandel(action);
}

void V3SDKManager::PushNotification(V3NotificationType type, const Host::Any& obj) {
    // The loaded list is never modified, so a wrapper may add or remove wrappers during the push.
    // Such changes show from the next push on.
    const auto handlers = NotificationHandel.load();
    for (const auto& [key, wrapper] : *handlers)
        if (wrapper) wrapper(type, obj);
}

// The change may run several times, each on a fresh copy, so it must touch nothing but its
// argument.
void V3SDKManager::ChangeNotificationHandel(const std::function<void(Handlers&)>& change) {
    // The handler is replaced whole, so a change racing with another is tried again, not lost.
    auto current = NotificationHandel.load();
    std::shared_ptr<const Handlers> next;
    do {
        auto changed = std::make_shared<Handlers>(*current);
        change(*changed);
        next = std::move(changed);
    } while (!NotificationHandel.compare_exchange_weak(current, next));
}

void V3SDKManager::AddNotificationHandel(const void* key, NotificationDelegate wrapper) {
    // The wrapper is copied, not moved, because a retry needs it again.
    ChangeNotificationHandel([&](Handlers& handlers) { handlers.emplace_back(key, wrapper); });
}

void V3SDKManager::RemoveNotificationHandel(const void* key) {
    ChangeNotificationHandel(
        [key](Handlers& handlers) { std::erase_if(handlers, [key](const auto& entry) { return entry.first == key; }); });
}

// The reference points into the hub's own record: edits through it persist, and it is no longer
// valid after Logout.
SDKAuthResultInfo& V3SDKManager::AuthResultInfo() {
    if (!mAuthResultInfo) mAuthResultInfo.emplace();
    return *mAuthResultInfo;
}

SDKGateWayResultInfo& V3SDKManager::GateWayResultInfo() {
    if (!mGateWayResultInfo) mGateWayResultInfo.emplace();
    return *mGateWayResultInfo;
}

SDKCharacterInfo& V3SDKManager::CharacterInfo() {
    if (!mCharacterInfo) mCharacterInfo.emplace();
    return *mCharacterInfo;
}

SDKServiceStatus& V3SDKManager::ServiceStatus() {
    if (!mServiceStatus) mServiceStatus.emplace();
    return *mServiceStatus;
}

const std::string& V3SDKManager::RefreshToken() {
    // Empty means not loaded, so while no token is stored each call asks the store again.
    if (_refreshToekn.empty()) {
        _refreshToekn = Utils::ProtectedValues::Get(VYN_REFRESH_TOKEN_KEY);
    }
    return _refreshToekn;
}

void V3SDKManager::SetRefreshToken(std::string token) {
    _refreshToekn = std::move(token);
    Utils::ProtectedValues::Set(VYN_REFRESH_TOKEN_KEY, _refreshToekn);
}

const std::string& V3SDKManager::LastLoginPalform() {
    if (_lastLoginPalform.empty()) _lastLoginPalform = Host::Preferences::GetString(VYN_LAST_PLATFORM_KEY, "");
    return _lastLoginPalform;
}

void V3SDKManager::SetLastLoginPalform(std::string platform) {
    _lastLoginPalform = std::move(platform);
    Host::Preferences::SetString(VYN_LAST_PLATFORM_KEY, _lastLoginPalform);
    Host::Preferences::Save();
}

// Clears the cached values and the stored ones together: with only the cache cleared, the next
// RefreshToken or LastLoginPalform would load the old value again. Event tables, notification
// listeners and the pump are left as they are.
void V3SDKManager::Logout() {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::Logout");
    mAuthResultInfo.reset();
    mGateWayResultInfo.reset();
    mCharacterInfo.reset();
    mServiceStatus.reset();
    _refreshToekn.clear();
    _lastLoginPalform.clear();
    Utils::ProtectedValues::Delete(VYN_REFRESH_TOKEN_KEY);
    Host::Preferences::DeleteKey(VYN_LAST_PLATFORM_KEY);
    Host::Preferences::Save();
}

}  // namespace Vyn
