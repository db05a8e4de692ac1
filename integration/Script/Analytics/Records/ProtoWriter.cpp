#include "integration/Script/Analytics/Records/ProtoWriter.h"

#include <bit>
#include <cstring>

namespace Qor::Proto {

void Writer::WriteVarint(std::uint64_t value) {
    char bytes[10];
    std::size_t n = 0;
    while (value >= 0x80) {
        bytes[n++] = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    bytes[n++] = static_cast<char>(value);
    out_->append(bytes, n);
}

void Writer::WriteFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
    out_->append(bytes, 4);
}

void Writer::WriteString(std::string_view bytes) {
    WriteVarint(bytes.size());
    out_->append(bytes);
}

std::size_t Writer::BeginLength() {
    const std::size_t mark = out_->size();
    out_->append(5, '\0');
    return mark;
}

void Writer::EndLength(std::size_t mark) {
    auto length = static_cast<std::uint32_t>(out_->size() - mark - 5);
    char* at = out_->data() + mark;
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    at[4] = static_cast<char>(length & 0x7F);
}

}  // namespace Qor::Proto
