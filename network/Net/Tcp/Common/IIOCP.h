// Net::Tcp::Common::IIOCP: a user of the receive loop (IOCPConn): its socket, and what the loop
// calls on it from its receive thread.
#pragma once

#include <memory>

#include "host/net/Socket.h"
#include "network/Net/Common/SocketAsyncEventArgs.h"

namespace Net::Tcp::Common {

class IIOCP {
public:
    virtual ~IIOCP() = default;
    // None once closed: the loop ends at its next pass.
    virtual std::shared_ptr<Host::Socket> Socket() const = 0;
    // Before the first read; may narrow the receive window.
    virtual void IOCPInitialize(Net::Common::SocketAsyncEventArgs& args) = 0;
    // After each pass that read `count` bytes into the window; false ends the loop.
    virtual bool IOCPReceived(int count, Net::Common::SocketAsyncEventArgs& args) = 0;
    virtual void IOCPClose() = 0;
};

}  // namespace Net::Tcp::Common
