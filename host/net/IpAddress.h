// Host::IpAddress and Host::IpEndPoint: an IPv4 or IPv6 address (with the IPv6 scope) and an
// address with a port, as values. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/base/EnumNames.h"

namespace Host {

enum class AddressFamily { InterNetwork, InterNetworkV6 };
HOST_ENUM_NAMES(AddressFamily, InterNetwork, InterNetworkV6);

class IpAddress {
public:
    // 0.0.0.0.
    IpAddress() = default;
    static IpAddress V4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
    // `bytes` in network order.
    static IpAddress V6(const std::array<std::uint8_t, 16>& bytes, std::uint32_t scopeId = 0);
    static IpAddress Loopback() { return V4(127, 0, 0, 1); }
    static IpAddress IPv6Loopback();

    // A literal address: dotted IPv4 ("10.0.0.5"), or IPv6 ("::1", "fe80::1%2", "[::1]"); none for
    // anything else, host names included.
    static std::optional<IpAddress> TryParse(std::string_view text);

    AddressFamily Family() const { return family_; }
    bool IsV4() const { return family_ == AddressFamily::InterNetwork; }
    bool IsV6() const { return family_ == AddressFamily::InterNetworkV6; }
    // 4 or 16 bytes in network order (the first Size() of Bytes()).
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
    std::size_t Size() const { return IsV4() ? 4 : 16; }
    std::uint32_t ScopeId() const { return scopeId_; }

    // "192.168.1.20", "::1", "fe80::1%2".
    std::string ToString() const;

    bool operator==(const IpAddress&) const = default;

private:
    AddressFamily family_ = AddressFamily::InterNetwork;
    std::array<std::uint8_t, 16> bytes_{};
    std::uint32_t scopeId_ = 0;
};

struct IpEndPoint {
    IpAddress address;
    int port = 0;

    // "10.0.0.5:80", "[::1]:80".
    std::string ToString() const;
    bool operator==(const IpEndPoint&) const = default;
};

}  // namespace Host
