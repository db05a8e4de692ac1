#include "services/Runtime/WebSocket/WebSocketManager.h"

#include <algorithm>

#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/WebSocket/VynWebSocket.h"

namespace Vyn::WebSocket {

namespace {
struct State {
    explicit State(Host::EngineContext& /*engine*/) {}
    Host::Ref<WebSocketManager> instance;
};
Host::EngineLocal<State> g_state;
}  // namespace

std::string WebSocketManager::rootName() {
    return Utils::VynSettings::Current()->webSocketLogTag;
}

WebSocketManager* WebSocketManager::Peek() {
    State* state = g_state.Peek();
    return state ? state->instance.Get() : nullptr;
}

WebSocketManager* WebSocketManager::Instance() {
    HOST_MAIN_THREAD_ONLY("WebSocketManager::Instance");
    State* state = g_state.Get();
    if (!state) return nullptr;
    if (WebSocketManager* alive = state->instance.Get()) return alive;
    Host::World* world = Host::World::Current();
    if (!world) return nullptr;
    const std::string name = rootName();
    Host::GameObject* go = world->Find("/" + name);
    if (!go) go = world->CreateGameObject(name);
    WebSocketManager* manager = go->GetComponent<WebSocketManager>();
    if (!manager) manager = go->AddComponent<WebSocketManager>();
    state->instance = manager;
    return manager;
}

void WebSocketManager::Awake() {
    if (Host::World* world = Host::World::Current()) world->DontDestroyOnLoad(gameObject());
}

void WebSocketManager::Add(VynWebSocket* socket) {
    if (!Contains(socket)) sockets_.push_back(socket);
}

void WebSocketManager::Remove(VynWebSocket* socket) {
    std::erase(sockets_, socket);
}

bool WebSocketManager::Contains(const VynWebSocket* socket) const {
    return std::find(sockets_.begin(), sockets_.end(), socket) != sockets_.end();
}

void WebSocketManager::Update() {
    // From the last to the first: a socket may leave the list during its own Update.
    for (std::size_t i = sockets_.size(); i-- > 0;)
        if (i < sockets_.size()) sockets_[i]->Update();
}

}  // namespace Vyn::WebSocket
