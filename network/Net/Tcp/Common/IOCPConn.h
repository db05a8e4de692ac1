// Net::Tcp::Common::IOCPConn: the receive loop of a TCP socket on a thread of its own ("IOCPConn"):
// it reads into a pooled receive state as long as data comes, hands each pass to its user, and
// closes the user when the peer closes or the socket fails. Any thread.
#pragma once

#include <memory>

#include "host/base/Threads.h"
#include "host/net/Socket.h"
#include "network/Net/Tcp/Common/IIOCP.h"

namespace Net::Tcp::Common {

class IOCPConn {
public:
    // Starts the loop for `user` on `thread` (not yet started; the user owns it and joins it when it
    // closes). The loop keeps the user alive while it runs.
    static void Start(const std::shared_ptr<IIOCP>& user, Host::Thread& thread);
    // Gives the state back to the pool, then closes the user; an exception there is logged.
    static void Close(std::unique_ptr<Net::Common::SocketAsyncEventArgs> args, IIOCP& user);
    // Shuts down and closes; errors and a missing socket are ignored.
    static void Close(const std::shared_ptr<Host::Socket>& socket);
};

}  // namespace Net::Tcp::Common
