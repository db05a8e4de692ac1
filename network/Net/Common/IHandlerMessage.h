// Net::Common::IHandlerMessage: what the package calls back on the owner of a connection, on its
// network threads.
#pragma once

#include <memory>

#include "network/Net/Common/PooledMemoryStream.h"

namespace Net::Common {

class IConnection;

// Implemented by the owner of a connection; every call comes on a network thread.
class IHandlerMessage {
public:
    virtual ~IHandlerMessage() = default;
    // Once, first, when the connection starts.
    virtual void HandleInitialize(IConnection& connection) = 0;
    // True right after HandleInitialize; false when a client's connect attempt fails.
    virtual void HandleConnected(bool connected) = 0;
    // Once per received packet with its payload; the handler owns the stream from here and gives
    // it back with MemoryStreamPool::Release.
    virtual void Handle(std::shared_ptr<PooledMemoryStream> stream) = 0;
    // When an open TCP connection closes.
    virtual void HandleDisconnected() = 0;
    // After HandleDisconnected, and after a failed connect attempt.
    virtual void HandleClose() = 0;
};

}  // namespace Net::Common
