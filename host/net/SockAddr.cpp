/*
 * Translates address and port field by field in both directions, with the family deciding which
 * system structure the storage is read or written as.
 */
#include "host/net/SockAddr.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace Host {

socklen_t ToSockaddr(const IpEndPoint& endPoint, sockaddr_storage& storage) {
    // Clears the fields not set below, such as the IPv6 flow information, which would otherwise
    // hold stack contents.
    std::memset(&storage, 0, sizeof storage);
    const IpAddress& a = endPoint.address;
    if (a.IsV4()) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        // Ports travel high byte first: 443 is 0x01BB and is stored as the bytes 01 BB.
        v4->sin_port = htons(static_cast<std::uint16_t>(endPoint.port));
        std::memcpy(&v4->sin_addr, a.Bytes().data(), 4);
        return sizeof(sockaddr_in);
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<std::uint16_t>(endPoint.port));
    std::memcpy(&v6->sin6_addr, a.Bytes().data(), 16);
    // A link-local address is ambiguous without its scope, which names the interface.
    v6->sin6_scope_id = a.ScopeId();
    return sizeof(sockaddr_in6);
}

std::optional<IpAddress> FromSockaddr(const sockaddr* sa) {
    if (sa == nullptr) return std::nullopt;
    if (sa->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(sa);
        // The address is already in network order, so its bytes are taken as they lie, without
        // ntohl.
        const auto* b = reinterpret_cast<const std::uint8_t*>(&v4->sin_addr);
        return IpAddress::V4(b[0], b[1], b[2], b[3]);
    }
    if (sa->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(sa);
        std::array<std::uint8_t, 16> bytes{};
        std::memcpy(bytes.data(), &v6->sin6_addr, 16);
        return IpAddress::V6(bytes, v6->sin6_scope_id);
    }
    return std::nullopt;
}

std::optional<IpEndPoint> EndPointFromSockaddr(const sockaddr* sa) {
    const auto address = FromSockaddr(sa);
    if (!address) return std::nullopt;
    // FromSockaddr let just two families through, so whatever is not AF_INET is AF_INET6 here.
    const int port = sa->sa_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in*>(sa)->sin_port)
                                              : ntohs(reinterpret_cast<const sockaddr_in6*>(sa)->sin6_port);
    return IpEndPoint{*address, port};
}

}  // namespace Host
