/*
 * Reads and writes numbers in the package's byte order, and finds addresses that answer. The
 * number readers share the template Read, which checks the range and swaps bytes when NetBigEndian
 * is set. ParseIpAddressV6 with a port builds on Reachable, which turns each connect attempt into
 * a yes or no, so that a failed candidate does not end the search.
 */
#include "network/Helper/NetHelper.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/net/NetworkSystem.h"
#include "network/Helper/BytesReverser.h"

namespace Helper {

namespace {

template <typename T>
T Read(std::span<const std::uint8_t> bytes, int offset) {
    // The offset is compared with the size before the subtraction, which would wrap round for an
    // offset past the end. Of 10 bytes, a four-byte read passes at offset 6 and throws at 7.
    if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size() || bytes.size() - offset < sizeof(T))
        throw std::out_of_range("NetHelper: " + std::to_string(sizeof(T)) + " bytes at offset " +
                                std::to_string(offset) + " of " + std::to_string(bytes.size()));
    T value;
    // Copying allows any offset, where reading through a cast pointer would need an aligned one.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    if (NetHelper::NetBigEndian()) {
        // The swap works on the raw bits, so a float is reversed as stored and not converted to an
        // integer. A one-byte T matches neither branch.
        if constexpr (sizeof(T) == 2) value = std::bit_cast<T>(BytesReverser::ReverseBytes(std::bit_cast<std::uint16_t>(value)));
        if constexpr (sizeof(T) == 4) value = std::bit_cast<T>(BytesReverser::ReverseBytes(std::bit_cast<std::uint32_t>(value)));
    }
    return value;
}

constexpr int kProbePasses[] = {500, 2000, 30000};

}  // namespace

std::uint32_t NetHelper::ToUInt32(std::span<const std::uint8_t> bytes, int offset) {
    return Read<std::uint32_t>(bytes, offset);
}
std::int32_t NetHelper::ToInt32(std::span<const std::uint8_t> bytes, int offset) {
    return Read<std::int32_t>(bytes, offset);
}
std::uint16_t NetHelper::ToUShort(std::span<const std::uint8_t> bytes, int offset) {
    return Read<std::uint16_t>(bytes, offset);
}
std::int16_t NetHelper::ToShort(std::span<const std::uint8_t> bytes, int offset) {
    return Read<std::int16_t>(bytes, offset);
}
float NetHelper::ToFloat(std::span<const std::uint8_t> bytes, int offset) {
    return Read<float>(bytes, offset);
}
bool NetHelper::ToBoolean(std::span<const std::uint8_t> bytes, int offset) {
    return Read<std::uint8_t>(bytes, offset) != 0;
}

std::array<std::uint8_t, 4> NetHelper::ToBytes(std::int32_t value) {
    // The same swap as in Read, so ToInt32 gives the value back. On a little-endian machine 258
    // becomes 2, 1, 0, 0, or 0, 0, 1, 2 with NetBigEndian set.
    const std::uint32_t bits = GetTransferUInt(static_cast<std::uint32_t>(value));
    std::array<std::uint8_t, 4> out;
    std::memcpy(out.data(), &bits, 4);
    return out;
}

std::uint32_t NetHelper::GetTransferUInt(std::uint32_t value) {
    return NetBigEndian() ? BytesReverser::ReverseBytes(value) : value;
}

int NetHelper::NextPow2(int a) {
    // Beyond 2^30 the doubling below would overflow an int before reaching a. For 5 it runs 1, 2,
    // 4, 8; zero and negative values give 1.
    if (a > (1 << 30)) throw std::overflow_error("NetHelper.NextPow2: " + std::to_string(a) + " is above 2^30");
    int r = 1;
    while (r < a) r <<= 1;
    return r;
}

std::optional<Host::IpAddress> NetHelper::ParseIpAddressV6(std::string_view address) {
    if (auto literal = Host::IpAddress::TryParse(address)) return literal;
    const auto list = Host::NetworkSystem::Resolve(address);
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::optional<Host::IpAddress> NetHelper::ParseIpAddressV6(std::string_view address, int port) {
    if (auto literal = Host::IpAddress::TryParse(address)) return literal;
    const auto list = Host::NetworkSystem::Resolve(address);
    if (list.empty()) return std::nullopt;
    // A single address is returned without a probe, so a result does not prove that the port
    // answers.
    if (list.size() == 1) return list.front();
    // The passes form the outer loop, so that every address gets a short try before one of them is
    // waited on for long. Two silent addresses can hold the caller for about 2 * 32.5 = 65
    // seconds.
    for (const int timeout : kProbePasses)
        for (const Host::IpAddress& candidate : list)
            if (Reachable(candidate, port, timeout)) return candidate;
    return std::nullopt;
}

bool NetHelper::Reachable(const Host::IpAddress& address, int port, int timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    bool result = false;
    try {
        const Host::ConnectResult r =
            Host::NetworkSystem::Connect({address, port}, std::chrono::milliseconds(timeoutMs));
        if (r.status == Host::ConnectStatus::Completed) {
            // Finished in time: refused or not, the address answered.
            result = true;
            if (r.error != Host::SocketError::Success) Host::Log::Exception(Host::SocketException(r.error));
        } else if (r.status == Host::ConnectStatus::Failed) {
            // A status other than Completed and Failed leaves the result false, with the line
            // below as its only log entry.
            Host::Log::Exception(Host::SocketException(r.error));
        }
    } catch (const std::exception& e) {
        // Exceptions end here, so the probing loop goes on to its next candidate.
        Host::Log::Exception(e);
        result = false;
    }
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    Host::Log::Info(Host::Format("Reachable : {0}:{1} {2} in {3}ms timeout {4}ms", address.ToString(), port, result,
                                 elapsed, timeoutMs));
    return result;
}

bool NetHelper::PortInUse(int port) {
    try {
        Host::NetworkSystem::ListenTest({Host::IpAddress::Loopback(), port});
        return false;
    } catch (const std::exception&) {
        // Any exception counts as in use, whatever its cause.
        return true;
    }
}

}  // namespace Helper
