/*
 * Keeps the chat login alive by turning login results, heartbeat failures and reachability changes
 * into calls to WsChatManager::Connect. Reconnect is the one gate to that call here: it raises
 * isReconnecting, and OnLoginSuccess or OnLoginFail lowers it, so one of them must follow a
 * Connect before another can start. Success arms the heartbeat and the network check, which
 * Reconnect stops again; failure arms just the reconnect timer, and that only with autoReconnect
 * on.
 */
#include "services/Runtime/Chat/Core/ConnectionMgr.h"

#include <exception>
#include <memory>
#include <string>

#include "host/base/Format.h"
#include "host/base/Lifetime.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Chat/Core/HeartBeat.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Chat {

namespace {
Host::EngineLocal<ConnectionMgr> g_connection;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void Arm(const char* id, int seconds, std::function<void()> handler) {
    if (auto timers = Utils::TimerManager::Instance())
        timers->RegisterTimer(id, static_cast<float>(seconds), std::move(handler), -1, true);
}

void Disarm(const char* id) {
    if (auto timers = Utils::TimerManager::Instance()) timers->UnregisterTimer(id);
}

bool Reachable(Host::NetworkReachability state) {
    return state != Host::NetworkReachability::NotReachable;
}
}  // namespace

ConnectionMgr* ConnectionMgr::Instance() {
    return g_connection.Get();
}

ConnectionMgr::ConnectionMgr(Host::EngineContext& /*engine*/) {}

ConnectionMgr::~ConnectionMgr() {
    lifetime_.End();
}

void ConnectionMgr::Init(bool autoReconnectOn, int heartbeat, int /*longterm*/) {
    TaskType = ReconnectType::None;
    ReconnectCount = 0;
    autoReconnect = autoReconnectOn;
    IsOnline = false;
    if (HeartBeat* beat = HeartBeat::Instance()) beat->SetHeartBeatInterval(static_cast<float>(heartbeat));
}

void ConnectionMgr::OnLoginSuccess(ReconnectType type) {
    Log(Host::Format("ConnectionMgr OnLoginSuccess type={0}", type));
    TaskType = ReconnectType::None;
    ReconnectCount = 0;
    IsOnline = true;
    isReconnecting = false;
    if (HeartBeat* beat = HeartBeat::Instance()) {
        // Set before starting: while the app is paused StartHeartBeat arms nothing, and this flag
        // lets the return to the foreground start it.
        beat->SetChatActive(true);
        beat->StartHeartBeat();
    }
    // Takes the baseline the check compares against, so a state left from before this login is not
    // read as a change.
    InitNetState();
    StartNetCheck();
}

void ConnectionMgr::OnLoginFail(ReconnectType type) {
    Log(Host::Format("ConnectionMgr OnLoginFail type={0}", type));
    TaskType = type;
    IsOnline = false;
    // Cleared before the retry is armed, since Reconnect drops a request while it is set.
    isReconnecting = false;
    if (autoReconnect) StartReconnect();
}

void ConnectionMgr::HeartBeatFailed() {
    OnDisconnect();
}

void ConnectionMgr::OnDisconnect() {
    Log("检测到网路连接已断开，尝试重新连接......");
    // The app is told even when the Reconnect below is dropped because an attempt already runs.
    VynThreadMgr::RunInMainThread([] { GlobalValues::chatClientHandler().OnDisconnect(); });
    Reconnect(ReconnectType::HeartBeat);
}

void ConnectionMgr::StartReconnect() {
    Arm(_reconnectTimerId, reconnectInterval, [this] { ReconnectEventHandler(); });
}

void ConnectionMgr::StopReconnect() {
    Disarm(_reconnectTimerId);
}

void ConnectionMgr::StartNetCheck() {
    Arm(_netCheckTimerId, netCheckInterval, [this] { NetCheckEventHandler(); });
}

void ConnectionMgr::StopNetCheck() {
    Disarm(_netCheckTimerId);
}

void ConnectionMgr::StartNetDoubleCheck() {
    Arm(_netDoubleCheckTimerId, netDoubleCheckInterval, [this] { NetDoubleCheckEventHandler(); });
}

void ConnectionMgr::StopNetDoubleCheck() {
    Disarm(_netDoubleCheckTimerId);
    // Each loss counts from zero; a leftover count would end the next check early.
    netDoubleCheckCount = 0;
}

void ConnectionMgr::ReconnectEventHandler() {
    // One tick per failed login: OnLoginFail arms the next.
    StopReconnect();
    if (IsOnline) return;
    Log(Host::Format("ConnectionMgr ReconnectEventHandler type={0}", TaskType));
    // Only the Login kind is limited. With MaxReconnectSize 3, counts 1, 2 and 3 connect again;
    // the next failure makes it 4, and the handler returns with no timer left armed.
    if (TaskType == ReconnectType::Login && ++ReconnectCount > MaxReconnectSize) return;
    Reconnect(TaskType);
}

void ConnectionMgr::Reconnect(ReconnectType type) {
    Log(Host::Format("ConnectionMgr Reconnect type={0} isReconnecting={1}", type, isReconnecting));
    if (isReconnecting) return;
    IsOnline = false;
    isReconnecting = true;
    StopNetCheck();
    StopNetDoubleCheck();
    if (HeartBeat* beat = HeartBeat::Instance()) beat->StopHeartBeat();
    if (WsChatManager* manager = WsChatManager::Instance()) manager->Connect(type, autoReconnect, false);
}

void ConnectionMgr::InitNetState() {
    VynThreadMgr::RunInMainThread(Host::Bind(this, [this] {
        try {
            networkReachability = Host::Reachability::Current();
        } catch (const std::exception&) {
        }
    }));
}

void ConnectionMgr::NetCheckEventHandler() {
    VynThreadMgr::RunInMainThread(Host::Bind(this, [this] {
        try {
            const Host::NetworkReachability now = Host::Reachability::Current();
            if (now == networkReachability) return;
            // Stored before acting, so a lasting loss starts one double check instead of one at
            // every tick.
            networkReachability = now;
            if (Reachable(now))
                Reconnect(ReconnectType::NetCheck);
            else
                DoubleCheckInternet();
        } catch (const std::exception&) {
        }
    }));
}

void ConnectionMgr::DoubleCheckInternet() {
    HeartBeat* beat = HeartBeat::Instance();
    // A ping still waiting for its answer serves as the probe, so no second one is sent.
    if (beat && beat->HeartBeatFiredIdList.empty()) beat->Ping();
    StartNetDoubleCheck();
}

void ConnectionMgr::NetDoubleCheckEventHandler() {
    try {
        ++netDoubleCheckCount;
        HeartBeat* beat = HeartBeat::Instance();
        // The list is empty once the ping was answered, or after StopHeartBeat cleared it.
        if (!beat || beat->HeartBeatFiredIdList.empty()) {
            StopNetDoubleCheck();
            return;
        }
        // Ticks 1 to 4 only wait; the fifth, about 5 s after the loss was noticed, reconnects.
        if (netDoubleCheckCount < NET_DOUBLE_CHECK_MAX_COUNT) return;
        StopNetDoubleCheck();
        Reconnect(ReconnectType::DoubleNetCheck);
    } catch (const std::exception&) {
        StopNetDoubleCheck();
    }
}

}  // namespace Vyn::Chat
