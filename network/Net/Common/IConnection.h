// Net::Common::IConnection: one established, keyed connection of the package, as its owner drives
// it. Any thread.
#pragma once

#include <cstdint>
#include <span>

#include "host/net/IpAddress.h"
#include "network/Net/Common/IHandlerMessage.h"
#include "network/Net/Common/IPack.h"

namespace Net::Common {

class IConnection {
public:
    virtual ~IConnection() = default;
    virtual void Close() = 0;
    // Starts it: the handler's first calls, then the receive and send machinery.
    virtual void Initialize() = 0;
    // Encodes the `length` bytes at `offset` into one packet and sends or queues it; the caller may
    // reuse its bytes on return.
    virtual void Send(std::span<const std::uint8_t> bytes, int offset, int length) = 0;
    // Borrowed; none once closed.
    virtual IHandlerMessage* Handler() const = 0;
    virtual bool Running() const = 0;
    virtual Host::IpEndPoint EndPoint() const = 0;
    virtual IPack* Pack() const = 0;
};

}  // namespace Net::Common
