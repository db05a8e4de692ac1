// Net::Udp::Server::IUDPHandlerServer: the keeper of a UDP server's peer connections: it is given
// the server, lends the receive states the server reads datagrams into and processes each one.
// Any thread.
#pragma once

#include <memory>

#include "network/Net/Common/IHandlerServer.h"
#include "network/Net/Common/SocketAsyncEventArgs.h"

namespace Net::Udp::Server {

class UDPServer;

class IUDPHandlerServer : public Net::Common::IHandlerServer {
public:
    // Once, when the server is made; `server` outlives the keeper's Close.
    virtual void Initialize(UDPServer& server) = 0;
    // A receive state with a buffer for one datagram.
    virtual std::unique_ptr<Net::Common::SocketAsyncEventArgs> PopSocketAsyncEventArgs() = 0;
    // One datagram in the state (its sender in RemoteEndPoint, its size in BytesTransferred); the
    // state comes back to the keeper.
    virtual void OnReceive(std::unique_ptr<Net::Common::SocketAsyncEventArgs> args) = 0;
};

}  // namespace Net::Udp::Server
