// Qor::NetUtils: small network utilities of the framework: the device's local IPv4 address (what
// the player information and the analytics records report), a hardware address, an MD5 text
// digest, the byte-list dump of the received-message debug dump and its reverse, and an
// IPv6-preferring address parse. No state; any thread (the lookups block).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/base/Bytes.h"
#include "host/net/IpAddress.h"

namespace Qor {

class NetUtils {
public:
    // The first address of the device's own host entry whose text begins "172." or "192.", else
    // "". The test is on the text alone (10.x and 127.x never qualify). A failure of the name
    // service reaches the caller (Host::SocketException).
    static std::string GetIPAddress();
    // "VaruveVO" on a PC; else, walking the interfaces in the system's order, the hardware
    // address (upper-case hexadecimal, no separators) of the one described as "en0", empty or
    // not, or else of the first that has one; "" when none has.
    static std::string GetMacAddress();
    // The MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string GetMd5(std::string_view text);
    // "[0A, FF]" (base 16), "[10, 255]" (base 10) or "[00001010, 11111111]" (base 2) of the first
    // `length` bytes; "" without bytes, and "" with a warning line for another base.
    // std::out_of_range when `length` exceeds the bytes.
    static std::string ByteArray2String(const Host::Bytes* bytes, int length, int n);
    // One byte per comma-separated part, each trimmed and read in base 16 or 10 (a value above 255
    // is an error) or 2 (the low 8 bits of a 32-bit number); an empty part is 0. Host::FormatError
    // for a wrong digit or a value out of range; an empty array with a warning line for another
    // base.
    static Host::Bytes String2ByteArray(std::string_view text, int n);
    // A literal address; else the first IPv6 address of the name, or its last address when it has
    // no IPv6 one; none for no address, and none with a warning line when the name service fails.
    static std::optional<Host::IpAddress> ParseIpAddressV6(std::string_view address);
};

}  // namespace Qor
