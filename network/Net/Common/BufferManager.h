// Net::Common::BufferManager: the process-wide stack of 4096-byte receive buffers. Any thread: each
// call is atomic under the pool's lock.
#pragma once

#include <cstddef>

#include "host/base/Bytes.h"
#include "network/Net/Common/SocketAsyncEventArgs.h"

namespace Net::Common {

class BufferManager {
public:
    static constexpr int BufferSize = 4096;

    // The buffer on top, or a new one when none is left.
    static Host::Bytes Pop();
    // Only a buffer of exactly BufferSize bytes goes back; any other is dropped.
    static void Push(Host::Bytes buffer);
    // Gives the receive state a popped buffer with the window (0, BufferSize).
    static void Alloc(SocketAsyncEventArgs& args);
    // Pushes the receive state's buffer and leaves it without one (window 0, 0).
    static void Free(SocketAsyncEventArgs& args);
    // Buffers lying in the pool.
    static std::size_t Count();
};

}  // namespace Net::Common
