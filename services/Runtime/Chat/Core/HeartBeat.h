// Vyn::Chat::HeartBeat: the chat connection's heartbeat. While a chat login stands it sends a
// ping envelope every interval unless one is still unanswered, and declares the connection lost
// (ConnectionMgr::HeartBeatFailed) when a ping is outstanding and nothing at all came in for more
// than one interval. The dispatcher stamps the time of every inbound stanza and clears the
// outstanding pings when one is answered. Going to the background pauses it and empties the list;
// the foreground starts it again only while a chat login stands (between a login success and
// QuitChat), so a client that never logged in, or quit, sends no pings. One per running host;
// main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/base/Lifetime.h"
#include "host/loop/EngineContext.h"
#include "services/Runtime/Core/V3SDKManager.h"

namespace Vyn::Chat {

class HeartBeat {
public:
    static constexpr const char* mHeartBeatTimerId = "TimerId_heartBeat";

    // The running host's heartbeat, made on first use; null without a host.
    static HeartBeat* Instance();
    explicit HeartBeat(Host::EngineContext& engine);
    HeartBeat(const HeartBeat&) = delete;
    HeartBeat& operator=(const HeartBeat&) = delete;

    float HeartBeatInterval() const { return mHeartBeatInterval; }
    void SetHeartBeatInterval(float seconds) { mHeartBeatInterval = seconds; }

    // Arms the timer (replacing it) unless paused; an interval of 0 or less arms nothing.
    void StartHeartBeat();
    // Removes the timer and empties the outstanding list.
    void StopHeartBeat();
    // Sends one ping with a new short id, which joins the outstanding list.
    void Ping();
    // A blank id or one listed already is ignored.
    void AddHeartBeatFiredId(const std::string& id);
    // Removes the id; any left after it are cleared too (one answer clears every ping).
    void RemoveHeartBeatFiredId(const std::string& id);
    void ClearHeartBeatFiredList() { HeartBeatFiredIdList.clear(); }
    bool IsFired(const std::string& id) const;

    // A chat login stands (set by the login success, cleared by QuitChat).
    void SetChatActive(bool active) { chatActive_ = active; }
    bool IsChatActive() const { return chatActive_; }

    void OnForegroundChanged(const V3SDKManager::EventArgs& args);
    void OnBackgroundChanged(const V3SDKManager::EventArgs& args);
    void OnQuit(const V3SDKManager::EventArgs& args);
    void OnPauseStateChanged();
    // One timer tick.
    void HeartBeatEventHandler();
    // The guard the hub's events watch: they drop this heartbeat's listeners once it has gone.
    Host::WeakGuard Lifeline() const { return lifetime_.Guard(); }

    float mHeartBeatInterval = 15;
    // When the last stamped inbound stanza came, in milliseconds of the host's real-time clock
    // (Host::Time::RealtimeMilliseconds); 0 before one.
    std::int64_t mReceiveStanzaUtcTime = 0;
    bool isPaused = false;
    // Pings sent and not answered, in sending order.
    std::vector<std::string> HeartBeatFiredIdList;

private:
    bool chatActive_ = false;
    Host::Lifetime lifetime_;
};

}  // namespace Vyn::Chat
