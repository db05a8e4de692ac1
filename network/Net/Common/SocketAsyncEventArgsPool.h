// Net::Common::SocketAsyncEventArgsPool: the process-wide stack of receive states, each handed out
// with a pooled receive buffer. Any thread: each call is atomic under the pool's lock.
#pragma once

#include <cstddef>
#include <memory>

#include "network/Net/Common/SocketAsyncEventArgs.h"

namespace Net::Common {

class SocketAsyncEventArgsPool {
public:
    // The state on top, or a new one; with a buffer from BufferManager and no user token.
    static std::unique_ptr<SocketAsyncEventArgs> Get();
    // Clears the user token and the socket result, gives the buffer back and keeps the state.
    static void Release(std::unique_ptr<SocketAsyncEventArgs> args);
    static std::size_t Count();
};

}  // namespace Net::Common
