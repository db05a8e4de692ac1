// Net::Udp::Common::IUDPConnection: a connection of the package over UDP, as its client or server
// drives it: datagrams from the peer go in through Receive, and the owner's tick calls Update.
// Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "network/Net/Common/IConnection.h"

namespace Net::Udp::Common {

class IUDPConnection : public Net::Common::IConnection {
public:
    // "address:port" of the peer.
    virtual const std::string& Key() const = 0;
    // One datagram from the peer (the `length` bytes at `offset`); copied, processed at the next
    // Update.
    virtual void Receive(std::span<const std::uint8_t> bytes, int offset, int length) = 0;
    // One step of the connection; its handler's calls come from here.
    virtual void Update() = 0;
};

}  // namespace Net::Udp::Common
