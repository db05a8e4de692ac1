// Conversions between Host::IpEndPoint and the system's socket addresses, for the socket code of
// host/net alone. Any thread.
#pragma once

#include <sys/socket.h>

#include <optional>

#include "host/net/IpAddress.h"

namespace Host {

// Fills `storage` and returns the length of the address in it.
socklen_t ToSockaddr(const IpEndPoint& endPoint, sockaddr_storage& storage);
// None for a family other than IPv4 and IPv6.
std::optional<IpAddress> FromSockaddr(const sockaddr* sa);
std::optional<IpEndPoint> EndPointFromSockaddr(const sockaddr* sa);

}  // namespace Host
