/*
 * Keeps at most one connector in per-engine state and makes sure it is disconnected on
 * replacement, on quit and when the engine's state is destroyed. The per-step pump is passed
 * straight to NetMsgMgr.
 */
#include "core/Runtime/Net/NetMgr.h"

#include "core/Runtime/Net/NetConnector.h"
#include "core/Runtime/Net/NetMsgMgr.h"
#include "host/base/Log.h"
#include "host/loop/Application.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
// Also called from State's destructor, where an escaping exception would end the process.
void Disconnect(NetConnector& connector) {
    try {
        connector.DisconnectFromServer();
    } catch (const std::exception& e) {
        Host::Log::Exception(e);
    }
}

struct State {
    explicit State(Host::EngineContext&) {}
    ~State() {
        // Nothing outlives the engine: the connection closes and what it queued goes back.
        // (The engine's slot is already empty here, so the connector is closed directly.)
        if (auto connector = std::move(s_NetConnector)) Disconnect(*connector);
        if (quitListener) Host::Application::Quitting().Remove(quitListener);
        // Comes after the disconnect, so messages queued up to then are released as well.
        NetMsgMgr::Clear();
    }
    std::shared_ptr<NetConnector> s_NetConnector;
    // Zero means not registered, which makes a second Init do nothing.
    Host::ListenerId quitListener = 0;
};
Host::EngineLocal<State> g_state;
}  // namespace

void NetMgr::Init() {
    State* state = g_state.Get();
    if (!state || state->quitListener) return;
    state->quitListener = Host::Application::Quitting().Add([] { DestroyConnectorAll(); });
}

void NetMgr::FixedUpdate() {
    NetMsgMgr::FixedUpdate();
}

std::shared_ptr<NetConnector> NetMgr::CreateConnector(const std::string& name) {
    DestroyConnector(name);
    State* state = g_state.Get();
    if (!state) return nullptr;
    state->s_NetConnector = NetConnector::Create(name);
    // The caller shares ownership: a copy it keeps outlives DestroyConnector, but disconnected.
    return state->s_NetConnector;
}

void NetMgr::DestroyConnector(const std::string&) {
    State* state = g_state.Peek();
    if (!state || !state->s_NetConnector) return;
    // Moved out first, so code that calls GetConnector during the disconnect already gets null.
    auto connector = std::move(state->s_NetConnector);
    state->s_NetConnector = nullptr;
    Disconnect(*connector);
}

void NetMgr::DestroyConnectorAll() {
    DestroyConnector({});
}

std::shared_ptr<NetConnector> NetMgr::GetConnector(const std::string&) {
    State* state = g_state.Peek();
    return state ? state->s_NetConnector : nullptr;
}

}  // namespace Qor
