/*
 * Detects a dead chat connection by sending pings and remembering the ids not yet answered. A
 * timer tick either sends a ping, when no id is waiting, or measures the silence so far and
 * reports a failure to ConnectionMgr, whose reconnection stops this timer. Going to the background
 * also stops it and forgets the waiting ids; coming back restarts it only if chatActive_ is set.
 */
#include "services/Runtime/Chat/Core/HeartBeat.h"

#include <algorithm>

#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "services/Runtime/Chat/Core/ConnectionMgr.h"
#include "services/Runtime/Chat/Core/Id.h"
#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {
Host::EngineLocal<HeartBeat> g_heartBeat;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}
}  // namespace

HeartBeat* HeartBeat::Instance() {
    return g_heartBeat.Get();
}

HeartBeat::HeartBeat(Host::EngineContext& /*engine*/) {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub) return;
    using Type = V3SDKManager::V3EventType;
    hub->RegisterEvent(Type::OnApplicationEnterBackground, [this](const auto& args) { OnBackgroundChanged(args); },
                       this);
    hub->RegisterEvent(Type::OnApplicationEnterForeground, [this](const auto& args) { OnForegroundChanged(args); },
                       this);
    hub->RegisterEvent(Type::OnApplicationQuit, [this](const auto& args) { OnQuit(args); }, this);
}

void HeartBeat::StartHeartBeat() {
    Log(std::string("=>StartHeartBeat isPaused:") + (isPaused ? "True" : "False"));
    if (isPaused) return;
    if (auto timers = Utils::TimerManager::Instance())
        timers->RegisterTimer(mHeartBeatTimerId, mHeartBeatInterval, [this] { HeartBeatEventHandler(); }, -1, true);
}

void HeartBeat::StopHeartBeat() {
    if (auto timers = Utils::TimerManager::Instance()) timers->UnregisterTimer(mHeartBeatTimerId);
    // Ids from before the stop are dropped, so the first tick after a restart pings instead of
    // judging an old silence.
    ClearHeartBeatFiredList();
}

void HeartBeat::Ping() {
    const std::string id = Id::GenerateShortGuid();
    // Recorded before sending, so an answer cannot arrive ahead of its id. Without a manager the
    // id stays listed and counts as unanswered.
    AddHeartBeatFiredId(id);
    WsChatMessage<std::string> ping;
    ping.Type = WsChatMessageType::Ping;
    ping.MessageId = id;
    ping.Content = std::string();
    if (WsChatManager* manager = WsChatManager::Instance()) manager->SendMessage(ping);
}

void HeartBeat::AddHeartBeatFiredId(const std::string& id) {
    // Blank ids and ids already waiting are ignored.
    if (id.find_first_not_of(" \t\r\n") == std::string::npos || IsFired(id)) return;
    HeartBeatFiredIdList.push_back(id);
}

void HeartBeat::RemoveHeartBeatFiredId(const std::string& id) {
    const auto it = std::find(HeartBeatFiredIdList.begin(), HeartBeatFiredIdList.end(), id);
    if (it != HeartBeatFiredIdList.end()) HeartBeatFiredIdList.erase(it);
    // Whatever id was passed, known or not, the list ends empty: one call settles all waiting
    // pings.
    if (!HeartBeatFiredIdList.empty()) HeartBeatFiredIdList.clear();
}

bool HeartBeat::IsFired(const std::string& id) const {
    return std::find(HeartBeatFiredIdList.begin(), HeartBeatFiredIdList.end(), id) != HeartBeatFiredIdList.end();
}

void HeartBeat::OnForegroundChanged(const V3SDKManager::EventArgs& /*args*/) {
    // Must change before the call below, because StartHeartBeat returns at once while isPaused is
    // set.
    isPaused = false;
    OnPauseStateChanged();
}

void HeartBeat::OnBackgroundChanged(const V3SDKManager::EventArgs& /*args*/) {
    isPaused = true;
    OnPauseStateChanged();
}

void HeartBeat::OnQuit(const V3SDKManager::EventArgs& /*args*/) {
    Log("HeartBeat OnDestroy");
    StopHeartBeat();
}

void HeartBeat::OnPauseStateChanged() {
    Log(Host::Format("HeartBeat OnApplication OnPauseStateChanged {0}", isPaused));
    if (isPaused)
        StopHeartBeat();
    else if (chatActive_)
        StartHeartBeat();
}

void HeartBeat::HeartBeatEventHandler() {
    if (isPaused) return;
    if (HeartBeatFiredIdList.empty()) {
        Log("=>HeartBeatEventHandler.");
        Ping();
        return;
    }
    // The stored time must come from this same clock, in milliseconds, for the difference to hold.
    const std::int64_t silent = Host::Time::RealtimeMilliseconds() - mReceiveStanzaUtcTime;
    // A waiting ping alone is no failure; the silence must also exceed one interval. With an
    // interval of 10 s, 8000 ms and exactly 10000 ms pass, while 10001 ms fails. When it passes,
    // no new ping is sent and the next tick judges again.
    if (static_cast<double>(silent) > static_cast<double>(mHeartBeatInterval) * 1000.0) {
        Log("HeartBeatEventHandler. failed list is " + Join(HeartBeatFiredIdList));
        if (ConnectionMgr* connection = ConnectionMgr::Instance()) connection->HeartBeatFailed();
    }
}

}  // namespace Vyn::Chat
