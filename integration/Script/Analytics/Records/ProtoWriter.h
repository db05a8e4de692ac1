// Qor::Proto::Writer: appends protocol-buffer fields (tags, varints, fixed 32-bit values,
// length-prefixed bytes and runs whose length is filled in afterwards) to a byte buffer the
// caller owns. The analytics records write themselves through it. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Qor::Proto {

// The wire types of a tag's low three bits.
inline constexpr std::uint32_t kWireVarint = 0;
inline constexpr std::uint32_t kWireFixed64 = 1;
inline constexpr std::uint32_t kWireLengthDelimited = 2;
inline constexpr std::uint32_t kWireStartGroup = 3;
inline constexpr std::uint32_t kWireEndGroup = 4;
inline constexpr std::uint32_t kWireFixed32 = 5;

constexpr std::uint32_t MakeTag(int fieldNumber, std::uint32_t wireType) {
    return (static_cast<std::uint32_t>(fieldNumber) << 3) | wireType;
}

class Writer {
public:
    // Bytes go to the end of `out`, which must outlive the writer.
    explicit Writer(std::string& out) : out_(&out) {}

    void WriteTag(std::uint32_t tag) { WriteVarint(tag); }
    // The shortest varint: seven bits a byte, lowest group first.
    void WriteVarint(std::uint64_t value);
    // A negative value takes ten bytes: the varint of its 64-bit sign extension.
    void WriteInt32(std::int32_t value) { WriteVarint(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    void WriteInt64(std::int64_t value) { WriteVarint(static_cast<std::uint64_t>(value)); }
    // Four bytes, little-endian IEEE-754 single precision.
    void WriteFloat(float value);
    // The byte count as a shortest varint, then the bytes.
    void WriteString(std::string_view bytes);

    // A nested run (a map entry, a packed list) whose length is not known before it is written:
    // BeginLength reserves five bytes, EndLength fills them with the byte count of what was
    // written since, as a varint stretched to five bytes.
    std::size_t BeginLength();
    void EndLength(std::size_t mark);

    std::size_t Size() const { return out_->size(); }

private:
    std::string* out_;
};

}  // namespace Qor::Proto
