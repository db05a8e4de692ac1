#include "services/Runtime/Chat/Core/Id.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <span>

#include "host/base/Base64.h"
#include "host/base/Guid.h"

namespace Vyn::Chat {

namespace {
// Process-wide: numeric ids need only be distinct in the process.
std::atomic<std::int64_t> g_counter{0};
}  // namespace

IdType Id::Type = IdType::ShortGuid;
std::string Id::Prefix = "MX_";

std::string Id::GenerateShortGuid() {
    const Host::Guid guid = Host::Guid::NewGuid();
    const auto& rfc = guid.Data();
    // The first 4-byte field and the two 2-byte fields little-endian, the last 8 bytes as they are.
    static constexpr std::array<std::size_t, 16> kOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = rfc[kOrder[i]];
    return Host::Base64::Encode(Host::ByteView(std::span<const std::uint8_t>(bytes))).substr(0, 22);
}

std::string Id::GetNextId() {
    switch (Type) {
        case IdType::ShortGuid: return GenerateShortGuid();
        case IdType::Guid: return Host::Guid::NewGuid().ToString('D');
        case IdType::Numeric: return Prefix + std::to_string(++g_counter);
    }
    return {};
}

void Id::Reset() {
    g_counter = 0;
}

}  // namespace Vyn::Chat
