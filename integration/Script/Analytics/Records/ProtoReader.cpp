#include "integration/Script/Analytics/Records/ProtoReader.h"

#include <bit>

#include "integration/Script/Analytics/Records/ProtoWriter.h"

namespace Qor::Proto {

void Reader::Need(std::size_t bytes) const {
    if (limit_ - pos_ < bytes) throw DecodeError("the input ends inside a field");
}

std::uint32_t Reader::ReadTag() {
    if (AtLimit()) return 0;
    const auto tag = static_cast<std::uint32_t>(ReadVarint());
    if ((tag >> 3) == 0) throw DecodeError("a tag has the field number 0");
    return tag;
}

std::uint64_t Reader::ReadVarint() {
    if (pos_ < limit_) {
        const auto first = static_cast<std::uint8_t>(data_[pos_]);
        if (first < 0x80) {
            ++pos_;
            return first;
        }
    }
    return ReadVarintSlow();
}

std::uint64_t Reader::ReadVarintSlow() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        if (pos_ >= limit_) throw DecodeError("the input ends inside a field");
        const auto byte = static_cast<std::uint8_t>(data_[pos_++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
    throw DecodeError("a varint is longer than ten bytes");
}

float Reader::ReadFloat() {
    Need(4);
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<std::uint8_t>(data_[pos_ + static_cast<std::size_t>(i)]);
    pos_ += 4;
    return std::bit_cast<float>(bits);
}

std::string_view Reader::ReadBytes() {
    const std::uint64_t length = ReadVarint();
    if (length > limit_ - pos_) throw DecodeError("a length reaches beyond the input");
    const std::string_view bytes = data_.substr(pos_, static_cast<std::size_t>(length));
    pos_ += bytes.size();
    return bytes;
}

std::size_t Reader::PushLength() {
    const std::uint64_t length = ReadVarint();
    if (length > limit_ - pos_) throw DecodeError("a length reaches beyond the input");
    const std::size_t previous = limit_;
    limit_ = pos_ + static_cast<std::size_t>(length);
    return previous;
}

void Reader::PopLength(std::size_t previousLimit) {
    pos_ = limit_;
    limit_ = previousLimit;
}

void Reader::SkipField(std::uint32_t tag) {
    switch (tag & 7) {
        case kWireVarint: ReadVarint(); return;
        case kWireFixed64:
            Need(8);
            pos_ += 8;
            return;
        case kWireLengthDelimited: ReadBytes(); return;
        case kWireStartGroup: SkipGroup(tag, 1); return;
        case kWireFixed32:
            Need(4);
            pos_ += 4;
            return;
        case kWireEndGroup: throw DecodeError("a group ends that never began");
        default: throw DecodeError("a tag has the unknown wire type " + std::to_string(tag & 7));
    }
}

void Reader::SkipGroup(std::uint32_t startTag, int depth) {
    if (depth > kRecursionLimit) throw DecodeError("groups are nested deeper than the limit");
    const std::uint32_t endTag = (startTag & ~7u) | kWireEndGroup;
    for (;;) {
        const std::uint32_t tag = ReadTag();
        if (tag == 0) throw DecodeError("the input ends inside a group");
        if (tag == endTag) return;
        if ((tag & 7) == kWireStartGroup)
            SkipGroup(tag, depth + 1);
        else
            SkipField(tag);
    }
}

}  // namespace Qor::Proto
