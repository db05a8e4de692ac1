#include "host/net/IpAddress.h"

#include <arpa/inet.h>
#include <net/if.h>

#include <charconv>
#include <cstring>

namespace Host {

IpAddress IpAddress::V4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    IpAddress address;
    address.bytes_ = {a, b, c, d};
    return address;
}

IpAddress IpAddress::V6(const std::array<std::uint8_t, 16>& bytes, std::uint32_t scopeId) {
    IpAddress address;
    address.family_ = AddressFamily::InterNetworkV6;
    address.bytes_ = bytes;
    address.scopeId_ = scopeId;
    return address;
}

IpAddress IpAddress::IPv6Loopback() {
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = 1;
    return V6(bytes);
}

std::optional<IpAddress> IpAddress::TryParse(std::string_view text) {
    if (text.empty() || text.size() > 80) return std::nullopt;
    std::string s(text);
    in_addr v4{};
    if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
        IpAddress address;
        std::memcpy(address.bytes_.data(), &v4, 4);
        return address;
    }
    if (s.size() > 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    std::uint32_t scope = 0;
    if (const auto percent = s.find('%'); percent != std::string::npos) {
        const std::string zone = s.substr(percent + 1);
        s.resize(percent);
        if (zone.empty()) return std::nullopt;
        const auto [end, ec] = std::from_chars(zone.data(), zone.data() + zone.size(), scope);
        if (ec != std::errc() || end != zone.data() + zone.size()) {
            scope = if_nametoindex(zone.c_str());
            if (scope == 0) return std::nullopt;
        }
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, s.c_str(), &v6) != 1) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), &v6, 16);
    return V6(bytes, scope);
}

std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    if (IsV4()) {
        inet_ntop(AF_INET, bytes_.data(), text, sizeof text);
        return text;
    }
    inet_ntop(AF_INET6, bytes_.data(), text, sizeof text);
    std::string out(text);
    if (scopeId_ != 0) out += "%" + std::to_string(scopeId_);
    return out;
}

std::string IpEndPoint::ToString() const {
    const std::string host = address.IsV6() ? "[" + address.ToString() + "]" : address.ToString();
    return host + ":" + std::to_string(port);
}

}  // namespace Host
