#include "core/Runtime/Utils/NetUtils.h"

#include <cstdint>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Utils/PlatformUtil.h"
#include "host/base/Digest.h"
#include "host/base/Format.h"
#include "host/base/FormatError.h"
#include "host/base/Text.h"
#include "host/net/NetworkSystem.h"

namespace Qor {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void WarnBase(int n, std::string_view member) {
    if (D* d = D::I()) DExtensions::Warning(*d, Host::Format("NetUtils.ByteArray2LogString() error, n = {0}", n), member);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The part read in base `n`: a byte for 16 and 10, the low 8 bits of a 32-bit number for 2.
std::uint8_t ParsePart(std::string_view part, int n) {
    std::string_view digits = part;
    if (n == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
    if (digits.empty()) throw Host::FormatError("Could not find any recognizable digits in '" + std::string(part) + "'.");
    std::uint64_t value = 0;
    const std::uint64_t limit = n == 2 ? 0xFFFFFFFFu : 0xFFu;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= n)
            throw Host::FormatError("Additional unparsable characters are at the end of the string '" + std::string(part) + "'.");
        value = value * static_cast<std::uint64_t>(n) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            throw Host::FormatError("Value '" + std::string(part) + "' was either too large or too small for " +
                                    (n == 2 ? "an Int32." : "an unsigned byte."));
    }
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

std::string NetUtils::GetIPAddress() {
    for (const Host::IpAddress& address : Host::NetworkSystem::LocalHostEntry()) {
        if (!address.IsV4()) continue;
        const std::string text = address.ToString();
        if (text.starts_with("172.") || text.starts_with("192.")) return text;
    }
    return "";
}

std::string NetUtils::GetMacAddress() {
    if (PlatformUtil::IsPC()) return "VaruveVO";
    for (const Host::NetworkInterfaceInfo& nic : Host::NetworkSystem::Interfaces()) {
        std::string text;
        for (const std::uint8_t b : nic.hardwareAddress) {
            text += kDigits[b >> 4];
            text += kDigits[b & 0xF];
        }
        if (nic.description == "en0" || !text.empty()) return text;
    }
    return "";
}

std::string NetUtils::GetMd5(std::string_view text) {
    return Host::TextUtil::ToUpperAscii(Host::Digest::Md5Hex(text));
}

std::string NetUtils::ByteArray2String(const Host::Bytes* bytes, int length, int n) {
    if (bytes == nullptr) return "";
    if (n != 2 && n != 10 && n != 16) {
        WarnBase(n, "ByteArray2String");
        return "";
    }
    if (length > static_cast<int>(bytes->size()))
        throw std::out_of_range("NetUtils.ByteArray2String: length " + std::to_string(length) + " of " +
                                std::to_string(bytes->size()) + " bytes");
    std::string out = "[";
    for (int i = 0; i < length; ++i) {
        if (i > 0) out += ", ";
        const std::uint8_t b = (*bytes)[i];
        if (n == 16) {
            out += kDigits[b >> 4];
            out += kDigits[b & 0xF];
        } else if (n == 10) {
            out += std::to_string(b);
        } else {
            for (int bit = 7; bit >= 0; --bit) out += ((b >> bit) & 1) ? '1' : '0';
        }
    }
    return out + "]";
}

Host::Bytes NetUtils::String2ByteArray(std::string_view text, int n) {
    if (n != 2 && n != 10 && n != 16) {
        WarnBase(n, "String2ByteArray");
        return {};
    }
    Host::Bytes out;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view part = Trim(text.substr(0, comma));
        out.push_back(part.empty() ? 0 : ParsePart(part, n));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<Host::IpAddress> NetUtils::ParseIpAddressV6(std::string_view address) {
    if (auto literal = Host::IpAddress::TryParse(address)) return literal;
    try {
        const auto list = Host::NetworkSystem::Resolve(address);
        if (list.empty()) return std::nullopt;
        for (const Host::IpAddress& a : list)
            if (a.IsV6()) return a;
        return list.back();
    } catch (const std::exception& e) {
        if (D* d = D::I()) DExtensions::Warning(*d, e.what(), "ParseIpAddressV6");
        return std::nullopt;
    }
}

}  // namespace Qor
