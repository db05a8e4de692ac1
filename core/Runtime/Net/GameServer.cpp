/*
 * Keeps one connector per engine state and turns its results into process-wide events and a
 * per-connect callback. Init must come first: it creates the connector and routes its results to
 * OnConnect and OnDisconnect. Connect records the target and callback, then starts the attempt;
 * OnConnect later reads them to log, renew the connection id and notify. The queries, Send and
 * Disconnect use Peek and treat a missing state or connector as not connected.
 */
#include "core/Runtime/Net/GameServer.h"

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Net/NetConnector.h"
#include "core/Runtime/Net/NetMgr.h"
#include "host/base/Format.h"
#include "host/base/Guid.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
// The address of this object is the key under which the connector's handlers are registered, so
// adding and removing must both use the same state.
struct State {
    explicit State(Host::EngineContext&) {}
    // The connector is shared and may outlive this state, so the handlers keyed to it are removed
    // here.
    ~State() {
        if (m_Connector) {
            m_Connector->OnConnectResult.RemoveAll(this);
            m_Connector->OnDisconnected.RemoveAll(this);
        }
    }
    std::shared_ptr<NetConnector> m_Connector;
    std::string Address;
    int Port = 0;
    GameServer::ConnectionCallback m_ConnectionCallback;
    std::string ConnectionID;
};
Host::EngineLocal<State> g_state;

void Info(std::string_view text, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, text, member);
}
}  // namespace

// The event is made on the first call, once even when several threads make that call together; the
// three accessors below work the same way.
Host::Event<const google::protobuf::Message&>& GameServer::MessageSendFailed() {
    // Never destroyed: per-engine states that go at exit still remove their handlers from it.
    static auto* event = new Host::Event<const google::protobuf::Message&>();
    return *event;
}

Host::Event<Host::SocketError>& GameServer::OnGatewayDisconnect() {
    // Never destroyed: per-engine states that go at exit still remove their handlers from it.
    static auto* event = new Host::Event<Host::SocketError>();
    return *event;
}

Host::Event<const std::string&, int>& GameServer::Connecting() {
    // Never destroyed: per-engine states that go at exit still remove their handlers from it.
    static auto* event = new Host::Event<const std::string&, int>();
    return *event;
}

// Raised for failed attempts as well, so a subscriber has to check the code for Success.
Host::Event<Host::SocketError>& GameServer::Connected() {
    // Never destroyed: per-engine states that go at exit still remove their handlers from it.
    static auto* event = new Host::Event<Host::SocketError>();
    return *event;
}

void GameServer::Init() {
    State* state = g_state.Get();
    if (!state) return;
    // On a repeated Init the old connector may live on with a holder of Connector(), and its
    // results must no longer reach this facade.
    if (state->m_Connector) {
        state->m_Connector->OnConnectResult.RemoveAll(state);
        state->m_Connector->OnDisconnected.RemoveAll(state);
    }
    state->m_Connector = NetMgr::CreateConnector(ConnectorName);
    state->m_Connector->RegisterConnectResult(state, &GameServer::OnConnect);
    state->m_Connector->RegisterDisconnected(state, &GameServer::OnDisconnect);
}

void GameServer::Connect(const std::string& address, int port, ConnectionCallback callback) {
    State* state = g_state.Get();
    if (!state) return;
    // Stored before the attempt starts, because an outcome reported inside ConnectToServer runs
    // OnConnect at once, which reads all three.
    state->Address = address;
    state->m_ConnectionCallback = std::move(callback);
    state->Port = port;
    if (!state->m_Connector) {
        D::Error("[GameServer] Connect before Init");
        // Takes the same path as a real outcome, so the id changes, Connected is raised and the
        // callback runs before Connect returns.
        OnConnect(Host::SocketError::NotConnected);
        return;
    }
    // Keeps the connector while it reports a failure at once.
    const auto connector = state->m_Connector;
    connector->ConnectToServer(address, port);
    Connecting().Raise(address, port);
    Info(Host::Format("Connecting Server: {0}:{1}", address, port), "Connect");
}

void GameServer::Disconnect() {
    // The connector, address and callback all stay, so a later Connect needs no new Init.
    if (State* state = g_state.Peek(); state && state->m_Connector) state->m_Connector->DisconnectFromServer();
}

// What goes out is `bytes`; `message` serves only as the argument of the failure event, which
// handlers get before this returns.
void GameServer::Send(std::span<const std::uint8_t> bytes, int length, const google::protobuf::Message& message) {
    State* state = g_state.Peek();
    if (!state || !state->m_Connector) {
        D::Error("Failed to send message: server not connected.");
        MessageSendFailed().Raise(message);
        return;
    }
    if (!state->m_Connector->SendToServer(bytes, length)) MessageSendFailed().Raise(message);
}

bool GameServer::IsConnected() {
    State* state = g_state.Peek();
    return state && state->m_Connector && state->m_Connector->IsConnected();
}

bool GameServer::IsConnecting() {
    State* state = g_state.Peek();
    return state && state->m_Connector && state->m_Connector->IsConnecting();
}

std::string GameServer::ConnectionID() {
    State* state = g_state.Peek();
    return state ? state->ConnectionID : std::string();
}

std::string GameServer::Address() {
    State* state = g_state.Peek();
    return state ? state->Address : std::string();
}

int GameServer::Port() {
    State* state = g_state.Peek();
    return state ? state->Port : 0;
}

std::shared_ptr<NetConnector> GameServer::Connector() {
    State* state = g_state.Peek();
    return state ? state->m_Connector : nullptr;
}

void GameServer::OnConnect(Host::SocketError code) {
    State* state = g_state.Get();
    if (!state) return;
    Info(Host::Format(
             code == Host::SocketError::Success ? "Server Connected: {0}:{1}" : "Failed to connect server: {0}:{1}",
             state->Address, state->Port),
         "OnConnect");
    // Renewed before anyone is told, so subscribers and the callback already read the new id. A
    // failed attempt renews it too.
    state->ConnectionID = Host::Guid::NewGuid().ToString('D');
    Connected().Raise(code);
    // A copy: the callback may connect again and replace itself.
    if (auto callback = state->m_ConnectionCallback) callback(code);
}

// Leaves the connect callback and the connection id alone; a lost connection is announced only
// through the event.
void GameServer::OnDisconnect(Host::SocketError code) {
    D::Error(Host::Format("Server disconnected: {0}", Host::SocketErrorName(code)));
    OnGatewayDisconnect().Raise(code);
}

}  // namespace Qor
