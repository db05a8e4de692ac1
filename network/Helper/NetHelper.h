// Helper::NetHelper: the connection package's constants and settings, its byte-order reads and
// writes, and its address functions (literal or resolved addresses, probing several addresses of
// one name, a reachability probe and a port test). Any thread; the address functions block.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "host/net/IpAddress.h"

namespace Helper {

class NetHelper {
public:
    // Bytes of a frame's length prefix.
    static constexpr int PackHeadSize = 4;
    // Packet flags: payload compressed, payload encrypted, checksum present.
    static constexpr std::uint8_t CCC_Compress = 0x80;
    static constexpr std::uint8_t CCC_Crypto = 0x40;
    static constexpr std::uint8_t CCC_Crc = 0x20;
    // The ccc flag clients, servers and connections start with: the three flags together.
    static constexpr std::uint8_t DefaultCCCFlag = 224;
    // The default of MaxFrameSize: 16 MiB.
    static constexpr int kDefaultMaxFrameSize = 16 << 20;

    // The byte order of every multi-byte number of the package: little-endian unless set, which
    // nothing does. Set it, if ever, before any connection exists.
    static bool NetBigEndian() { return s_NetBigEndian.load(std::memory_order_relaxed); }
    static void SetNetBigEndian(bool value) { s_NetBigEndian.store(value, std::memory_order_relaxed); }

    // The largest frame body and the largest decompressed payload the package accepts from a peer,
    // in bytes; a frame announcing more closes its connection before anything is allocated for it.
    static int MaxFrameSize() { return s_MaxFrameSize.load(std::memory_order_relaxed); }
    static void SetMaxFrameSize(int bytes) { s_MaxFrameSize.store(bytes, std::memory_order_relaxed); }

    // The numbers at `offset` in the package's byte order; std::out_of_range when the bytes do not
    // reach that far.
    static std::uint32_t ToUInt32(std::span<const std::uint8_t> bytes, int offset);
    static std::int32_t ToInt32(std::span<const std::uint8_t> bytes, int offset);
    static std::uint16_t ToUShort(std::span<const std::uint8_t> bytes, int offset);
    static std::int16_t ToShort(std::span<const std::uint8_t> bytes, int offset);
    static float ToFloat(std::span<const std::uint8_t> bytes, int offset);
    static bool ToBoolean(std::span<const std::uint8_t> bytes, int offset);
    static std::array<std::uint8_t, 4> ToBytes(std::int32_t value);
    static std::uint32_t GetTransferUInt(std::uint32_t value);

    // The smallest power of two not below `a`, at least 1; std::overflow_error above 2^30.
    static int NextPow2(int a);

    // A literal address, else the first address the name service gives for the name (none when it
    // gives none). A failure of the name service (Host::SocketException) reaches the caller.
    static std::optional<Host::IpAddress> ParseIpAddressV6(std::string_view address);
    // The same, except that of several addresses the first to answer a connect probe on `port` is
    // returned: passes with 500, 2000 and 30000 ms per address, none when no pass finds one.
    static std::optional<Host::IpAddress> ParseIpAddressV6(std::string_view address, int port);
    // Whether a TCP connect to the address and port completes within `timeoutMs`, also when the
    // peer refuses it (written to the exception log). Logs "Reachable : ..." with the outcome.
    static bool Reachable(const Host::IpAddress& address, int port, int timeoutMs);
    // Whether a TCP listener on 127.0.0.1 and `port` cannot be started.
    static bool PortInUse(int port);

private:
    static inline std::atomic<bool> s_NetBigEndian{false};
    static inline std::atomic<int> s_MaxFrameSize{kDefaultMaxFrameSize};
};

}  // namespace Helper
