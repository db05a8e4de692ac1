// Vyn::Chat::ConnectionMgr: the chat connection's online flag and reconnection policy. A failed
// login with automatic reconnection retries every 5 s ("TimerId_ConnectionMgr_reconnect"), a
// first login at most 3 times, the other kinds without limit; a reconnect asked while one runs is
// dropped. Once online it runs the heartbeat and a 15 s check of the device's reachability: a
// change between carrier and local network, or a network regained, reconnects; a loss sends one
// ping and checks every second for 5 s whether it was answered before it reconnects. One per
// running host; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "host/base/EnumNames.h"
#include "host/base/Lifetime.h"
#include "host/device/Reachability.h"
#include "host/loop/EngineContext.h"

namespace Vyn::Chat {

class ConnectionMgr {
public:
    enum class ReconnectType : std::int32_t { None = 0, Login = 1, HeartBeat = 2, NetCheck = 3, DoubleNetCheck = 4 };

    static constexpr const char* _reconnectTimerId = "TimerId_ConnectionMgr_reconnect";
    static constexpr const char* _netCheckTimerId = "TimerId_ConnectionMgr_netCheck";
    static constexpr const char* _netDoubleCheckTimerId = "TimerId_ConnectionMgr_netDoubleCheck";
    static constexpr int reconnectInterval = 5;
    static constexpr int MaxReconnectSize = 3;
    static constexpr int netCheckInterval = 15;
    static constexpr int netDoubleCheckInterval = 1;
    static constexpr int NET_DOUBLE_CHECK_MAX_COUNT = 5;

    // The running host's monitor, made on first use; null without a host.
    static ConnectionMgr* Instance();
    explicit ConnectionMgr(Host::EngineContext& engine);
    ~ConnectionMgr();
    ConnectionMgr(const ConnectionMgr&) = delete;
    ConnectionMgr& operator=(const ConnectionMgr&) = delete;

    // Offline, counters cleared, the heartbeat interval `heartbeat` seconds; `longterm` unused.
    void Init(bool autoReconnect, int heartbeat, int longterm = 0);
    void OnLoginSuccess(ReconnectType type);
    void OnLoginFail(ReconnectType type);
    // Tells the app of the loss (queued first), then reconnects with HeartBeat.
    void HeartBeatFailed();

    void StartReconnect();
    void StopReconnect();
    void StartNetCheck();
    void StopNetCheck();
    void StartNetDoubleCheck();
    void StopNetDoubleCheck();

    void OnDisconnect();
    void Reconnect(ReconnectType type);
    void InitNetState();
    void ReconnectEventHandler();
    void NetCheckEventHandler();
    void DoubleCheckInternet();
    void NetDoubleCheckEventHandler();

    bool IsOnline = false;
    ReconnectType TaskType = ReconnectType::None;
    int ReconnectCount = 0;
    bool isReconnecting = false;
    bool autoReconnect = false;
    Host::NetworkReachability networkReachability = Host::NetworkReachability::NotReachable;
    int netDoubleCheckCount = 0;

    // The guard of this monitor: a step bound to it (Host::Bind) does nothing once it has gone.
    Host::WeakGuard Lifeline() const { return lifetime_.Guard(); }

private:
    // Keeps queued steps from outliving the host's monitor.
    Host::Lifetime lifetime_;
};
HOST_ENUM_NAMES(ConnectionMgr::ReconnectType, None, Login, HeartBeat, NetCheck, DoubleNetCheck);

}  // namespace Vyn::Chat
