// Vyn::WebSocket::WebSocketManager: the component that raises the sockets' events: every frame it
// calls Update of each registered socket, from the last registered to the first (a socket may leave
// during its own Update). It sits on a persistent root object named after the WebSocket log tag.
// Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/object/Component.h"

namespace Vyn::WebSocket {

class VynWebSocket;

class WebSocketManager : public Host::Behaviour {
public:
    // The component, made (with its object "/<tag>") when none is alive; null without a host.
    static WebSocketManager* Instance();
    // The component when one is alive; makes nothing.
    static WebSocketManager* Peek();

    // The scene object's name: the WebSocket log tag.
    static std::string rootName();

    void Add(VynWebSocket* socket);
    void Remove(VynWebSocket* socket);
    bool Contains(const VynWebSocket* socket) const;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<VynWebSocket*> sockets_;
};

}  // namespace Vyn::WebSocket
