// Vyn::V3SDKManager: the services client's hub, one per running host. Its start-up (Init) races
// the name-service addresses with the switch probe, starts the device identity, the channel SDK
// and the name service, and answers the app once. It installs the pump
// of the main-thread queue: a persistent object "VYNCoroutineMgr" with the routine host component,
// and a lane of the host's main-thread queue that runs VynThreadMgr::FixedUpdate every 0.1 s of
// real time, so that a paused game (time scale 0) still gets its answers; it
// carries the client's typed and named events, always delivered later, at a pump, and a small
// synchronous notification channel; and it keeps the login
// state: the account and character authorizations, the chosen character, the services the account
// may use, and the refresh token (in the protected store) and last login platform (in the
// preferences), neither of which is ever logged. Main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "host/base/Lifetime.h"
#include "host/loop/EngineContext.h"
#include "host/routine/Routine.h"
#include "services/Runtime/Core/ClientConfig.h"
#include "services/Runtime/Core/SDKAuthResultInfo.h"
#include "services/Runtime/Core/SDKCharacterInfo.h"
#include "services/Runtime/Core/SDKGateWayResultInfo.h"
#include "services/Runtime/Core/SDKServiceStatus.h"
#include "services/Runtime/Manager/EntranceResult.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/SDKLogin.h"
#include "services/Runtime/Utils/SDKVersion.h"

namespace Host {
class WebRequest;
}

namespace Vyn {

// A hot-update manager a loaded self-update attaches; its version can replace the client's.
class IV3SDKManager {
public:
    virtual ~IV3SDKManager() = default;
    virtual std::string HotUpdateVersion() const = 0;
};

class V3SDKManager {
public:
    // The client's typed events (who fires and who listens: see each caller).
    enum class V3EventType {
        RefreshMail = 0,
        NewMailToGroup = 1,
        MailStatusChange = 2,
        GroupMemberLeave = 3,
        GroupMemberAdd = 4,
        SystemBufferText = 5,
        MailEnterMusRoom = 6,
        MailLeaveMusRoom = 7,
        OnApplicationPause = 8,
        OnApplicationQuit = 9,
        OnApplicationEnterForeground = 10,
        OnApplicationEnterBackground = 11,
        VynGameTimeUpdated = 12,
        OnAndroidBackPress = 13,
        OnCharacterLogin = 14,
    };
    using EventArgs = std::vector<Host::Any>;
    using EventCallback = std::function<void(const EventArgs& args)>;
    // The answer of the hub's app-facing operations (the channel's exit): success, message, data.
    using ManagerCallback = std::function<void(bool success, const std::string& message, const std::string& data)>;

    using FoundationCallback = std::function<void(bool foundationSuccess)>;

    static constexpr const char* Version = kSDKVersion;
    // Seconds of real (unscaled) time between two pumps.
    static constexpr float UpdateFrequency = 0.1f;
    static constexpr const char* _timeoutTimerId = "TimerId_SDKManager_InitTimeOut";
    static constexpr const char* kEmptyNameAddressMessage = "nameAddressList为空,请检查并传入合法的地址。";
    static constexpr const char* kInitTimeoutMessage = "V3SDKManager Init timeout.";

    // The running host's hub, made on first use; null when no host runs.
    static V3SDKManager* Instance();
    // The same hub.
    static V3SDKManager* Manager() { return Instance(); }
    explicit V3SDKManager(Host::EngineContext& engine);
    ~V3SDKManager();
    V3SDKManager(const V3SDKManager&) = delete;
    V3SDKManager& operator=(const V3SDKManager&) = delete;

    // Installs the pump once per host: later calls only log "already has register update". A
    // failure is logged and leaves it to the next call.
    void RegisterUpdate();
    bool HasRegisterUpdate() const { return hasRegisterUpdate; }

    // The app's switch for the services client's console log.
    static void SetInternalLogEnable(bool enable);

    // Starts the client and returns at once. The answer for no name address, and the foundation
    // answer when the identity is stored already, come inside the call; every other answer comes
    // through the main-thread queue. `callback` is answered once (the time-out included); without
    // it no switch probe is sent and the foundation callback is never told.
    void Init(SDKAppInfo info, ManagerCallback callback, FoundationCallback foundationCallback = nullptr);
    // True once a start-up has finished with the name service's success.
    bool isInit = false;
    // The arguments of the last Init.
    SDKAppInfo appInfo;
    std::string ClientID;
    // An attached hot-update manager (none attaches itself here).
    std::shared_ptr<IV3SDKManager> ISDKManager;
    // Probes every content-delivery host at once; the first good one becomes Names' fastest.
    void CdnRouteSelect(const std::vector<std::string>& cdnUrls);
    static void ResetTimeoutTimer();
    // Fills the device and locale slots of GlobalUtil.
    static void SdkInternalInit();
    std::string GetSDKVersion() const;
    static std::string GetOriginSDKVersion() { return Version; }
    static bool UseNewNetworkLib() { return true; }

    // Pass-throughs to the channel SDK and the client's switches.
    static void ExitGame(ManagerCallback callback);
    static bool HasChannelExitDialog();
    static void SetCommonCallback(SDKLogin::ExitCallBack callBack);
    static void SetOnLogoutRequestedCallback(SDKLogin::LogoutRequestedCallback callBack);
    static void SetGooglePlayServiceCheck(bool enable);
    // Aborts a request of the fallback HTTP client (Http2) that has not ended; nothing for none, or
    // for one that has ended (its completion has run and it is gone).
    static void CancelRequest(Host::WebRequest* request);

    // Typed events. A listener is a key. One the base can watch (a class holding a Host::Lifetime)
    // is watched too: once it has gone its callbacks are skipped and dropped, also those of a firing
    // that waits for the pump; the holder of any other key unregisters before it goes. Registering
    // the same listener again for a type replaces its callback (and keeps its place).
    void RegisterEvent(V3EventType type, EventCallback callback, const void* listener) {
        RegisterEvent(type, std::move(callback), listener, Host::WeakGuard{});
    }
    template <Host::Watchable Owner>
    void RegisterEvent(V3EventType type, EventCallback callback, const Owner* listener) {
        RegisterEvent(type, std::move(callback), listener, Host::GuardOf(listener));
    }
    void UnregisterEvent(V3EventType type, const void* listener);
    // From every typed event.
    void UnregisterEvent(const void* listener);
    // Drops the event's table: a later firing logs "FireEvent(<name>)not exist!".
    void UnregisterEvent(V3EventType type);
    // Copies the event's listeners now and calls each with `args` at the next pump, in the order
    // they registered; an event with no table logs "FireEvent(<name>)not exist!" and does nothing.
    // A listener that throws is logged and the others of that firing are still called.
    void FireEvent(V3EventType type, EventArgs args = {});

    // Named events, as the typed ones, except that the delivery at the next pump calls the
    // listeners the name's table holds then (a listener removed before it is not called).
    void RegisterEvent(const std::string& eventName, EventCallback callback, const void* listener) {
        RegisterEvent(eventName, std::move(callback), listener, Host::WeakGuard{});
    }
    template <Host::Watchable Owner>
    void RegisterEvent(const std::string& eventName, EventCallback callback, const Owner* listener) {
        RegisterEvent(eventName, std::move(callback), listener, Host::GuardOf(listener));
    }
    void UnregisterEvent(const std::string& eventName, const void* listener);
    void UnregisterEvent(const std::string& eventName);
    // A literal names an event (it would otherwise be taken for a listener).
    void UnregisterEvent(const char* eventName) { UnregisterEvent(std::string(eventName)); }
    void FireEvent(const std::string& eventName, EventArgs args = {});
    // The names that have a table, in name order.
    std::vector<std::string> GetEventNames() const;

    // The synchronous notification channel (no part of the client uses it). Listeners are kept
    // under a key; a key registered already changes nothing. PushNotification calls every listener
    // at once on the caller's thread; any thread may push, add or remove.
    enum class V3NotificationType { Level1 = 0, Level2 = 1, Level3 = 2, Level4 = 3 };
    using NotificationDelegate = std::function<void(V3NotificationType type, const Host::Any& obj)>;
    void RegistNotificationListener(const void* action, NotificationDelegate listener);
    void RemoveNotification(const void* action);
    void RemoveAllNotification();
    void PushNotification(V3NotificationType type, const Host::Any& obj);
    // The handler itself: wrappers added and removed by key, each change swapped in whole.
    void AddNotificationHandel(const void* key, NotificationDelegate wrapper);
    void RemoveNotificationHandel(const void* key);

    // Login state. Each record is made empty on first read (the service status all open) and kept;
    // the setters replace it.
    static constexpr const char* VYN_REFRESH_TOKEN_KEY = "VYN_REFRESH_TOKEN_KEY";
    static constexpr const char* VYN_LAST_PLATFORM_KEY = "VYN_LAST_PLATFORM_KEY";
    SDKAuthResultInfo& AuthResultInfo();
    void SetAuthResultInfo(SDKAuthResultInfo info) { mAuthResultInfo = std::move(info); }
    SDKGateWayResultInfo& GateWayResultInfo();
    void SetGateWayResultInfo(SDKGateWayResultInfo info) { mGateWayResultInfo = std::move(info); }
    SDKCharacterInfo& CharacterInfo();
    void SetCharacterInfo(SDKCharacterInfo info) { mCharacterInfo = std::move(info); }
    SDKServiceStatus& ServiceStatus();
    void SetServiceStatus(SDKServiceStatus status) { mServiceStatus = status; }
    // Loaded from its store while empty ("" when absent); the setters store and flush.
    const std::string& RefreshToken();
    void SetRefreshToken(std::string token);
    const std::string& LastLoginPalform();
    void SetLastLoginPalform(std::string platform);
    // Views: the account token and id, the character's id token.
    const std::string& AccountToken() { return AuthResultInfo().jwt; }
    const std::string& AccountId() { return AuthResultInfo().account_id_str; }
    const std::string& CharacterIdToken() { return GateWayResultInfo().character_id_token; }
    // Forgets the login state and deletes both stored values.
    void Logout();

    // The gateway's entrance and client configuration, each answered once on the main thread
    // through the gateway's answer (no time limit of their own).
    using EntranceCallBack = std::function<void(bool success, const std::string& message, const Host::Any& data)>;
    using EntranceResultCallback =
        std::function<void(bool success, const std::optional<std::string>& message,
                           const std::optional<sdkvyn::Runtime::Manager::EntranceResult>& entranceResult)>;
    using ClientConfigCallBack = std::function<void(bool success, const std::string& message,
                                                    const std::optional<ClientConfig>& clientConfig)>;
    // The entrance as the gateway answered it.
    static void GetEntrance(EntranceCallBack entranceCallBack, const std::string& udid);
    // The entrance read into a record.
    static void GetPackagedEntrance(EntranceResultCallback callback, const std::string& udid);
    static void GetClientConfig(const std::string& udid, ClientConfigCallBack callBack);

private:
    // One Init call's records, kept until it has been answered.
    struct InitRun {
        ManagerCallback callback;
        FoundationCallback foundationCallback;
        std::vector<std::string> nameAddressList;
        bool nameChosen = false;
        std::size_t nameFailures = 0;
    };
    void OnFoundationDone(const std::shared_ptr<InitRun>& run, bool success);
    void OnSwitchAnswer(const std::shared_ptr<InitRun>& run, bool success, const std::string& address);
    void OnNamesDone(const std::shared_ptr<InitRun>& run, bool success, const std::string& message);
    void OnInitTimeout(const std::shared_ptr<InitRun>& run);
    std::shared_ptr<InitRun> initRun;
    bool cdnChosen = false;
    std::size_t cdnFailures = 0;
    // The pump's lane: runs the queue once UpdateFrequency of real time has passed since the last run.
    void PumpWhenDue();
    std::uint64_t pumpLane = 0;
    double nextPump = 0;
    // A listener's key, its callback and the guard of a listener the base watches.
    struct Listener {
        const void* key;
        EventCallback callback;
        Host::WeakGuard guard;
    };
    using Listeners = std::vector<Listener>;
    void RegisterEvent(V3EventType type, EventCallback callback, const void* listener, Host::WeakGuard guard);
    void RegisterEvent(const std::string& eventName, EventCallback callback, const void* listener,
                       Host::WeakGuard guard);
    // Calls the listeners that are still there.
    static void Deliver(const std::string& name, const Listeners& listeners, const EventArgs& args);
    // A listener's entry set (in its place when it has one) or removed; entries of listeners that
    // have gone are dropped first.
    static void SetListener(Listeners& listeners, const void* listener, EventCallback callback, Host::WeakGuard guard);
    static void RemoveListener(Listeners& listeners, const void* listener);
    std::optional<SDKAuthResultInfo> mAuthResultInfo;
    std::optional<SDKGateWayResultInfo> mGateWayResultInfo;
    std::optional<SDKCharacterInfo> mCharacterInfo;
    std::optional<SDKServiceStatus> mServiceStatus;
    std::string _refreshToekn;
    std::string _lastLoginPalform;
    bool hasRegisterUpdate = false;
    std::map<V3EventType, Listeners> m_eventTable;
    std::map<std::string, Listeners> m_eventList;
    using Handlers = std::vector<std::pair<const void*, NotificationDelegate>>;
    void ChangeNotificationHandel(const std::function<void(Handlers&)>& change);
    std::mutex notificationMutex;  // m_methodList
    std::vector<const void*> m_methodList;
    std::atomic<std::shared_ptr<const Handlers>> NotificationHandel{std::make_shared<const Handlers>()};
};

HOST_ENUM_NAMES(V3SDKManager::V3EventType, RefreshMail, NewMailToGroup, MailStatusChange, GroupMemberLeave,
                GroupMemberAdd, SystemBufferText, MailEnterMusRoom, MailLeaveMusRoom, OnApplicationPause,
                OnApplicationQuit, OnApplicationEnterForeground, OnApplicationEnterBackground, VynGameTimeUpdated,
                OnAndroidBackPress, OnCharacterLogin);
HOST_ENUM_NAMES(V3SDKManager::V3NotificationType, Level1, Level2, Level3, Level4);

}  // namespace Vyn
