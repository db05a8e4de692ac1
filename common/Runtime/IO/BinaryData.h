// Qor::BinaryReader and Qor::BinaryWriter: the little-endian binary form of the framework's data
// files (resource manifests, tables): fixed-size integers, floats, one-byte booleans and strings as
// a base-128 length (at most five bytes) followed by their UTF-8 bytes. The reader is bounded: a
// read past the end, an over-long length or a count larger than the bytes left throws
// BinaryDataError and nothing is allocated for it. One thread at a time per object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Qor {

class BinaryDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}
    explicit BinaryReader(std::string_view bytes)
        : data_(reinterpret_cast<const std::uint8_t*>(bytes.data())), size_(bytes.size()) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return size_ - pos_; }

    std::uint8_t ReadByte() {
        Need(1);
        return data_[pos_++];
    }
    // Any non-zero byte is true.
    bool ReadBoolean() { return ReadByte() != 0; }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLittle(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittle(8)); }
    std::uint64_t ReadUInt64() { return ReadLittle(8); }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadLittle(2)); }
    float ReadSingle() {
        const std::uint32_t bits = ReadUInt32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double ReadDouble() {
        const std::uint64_t bits = ReadUInt64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Seven bits per byte, least significant group first; more than five bytes is an error.
    std::uint32_t Read7BitEncodedInt() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = ReadByte();
            if (shift == 28 && b > 0x0F) throw BinaryDataError("Too many bytes in what should have been a 7-bit encoded integer.");
            value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return value;
        }
        throw BinaryDataError("Too many bytes in what should have been a 7-bit encoded integer.");
    }
    std::string ReadString() {
        const std::uint32_t length = Read7BitEncodedInt();
        if (length > 0x7FFFFFFF) throw BinaryDataError("Invalid string length " + std::to_string(length) + ".");
        Need(length);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return text;
    }
    std::span<const std::uint8_t> ReadBytes(std::size_t count) {
        Need(count);
        std::span<const std::uint8_t> bytes(data_ + pos_, count);
        pos_ += count;
        return bytes;
    }
    // A count read from the data, checked before anything is sized for it: negative counts throw
    // (or read as zero when `negativeIsZero`), and `count` entries of at least `minBytesEach` bytes
    // must fit in what is left.
    std::size_t CheckCount(std::int64_t count, std::size_t minBytesEach, bool negativeIsZero = false) const {
        if (count < 0) {
            if (negativeIsZero) return 0;
            throw BinaryDataError("Negative count " + std::to_string(count) + ".");
        }
        if (minBytesEach > 0 && static_cast<std::uint64_t>(count) > Remaining() / minBytesEach)
            throw BinaryDataError("Count " + std::to_string(count) + " exceeds the " + std::to_string(Remaining()) +
                                  " bytes left.");
        return static_cast<std::size_t>(count);
    }

private:
    void Need(std::size_t count) const {
        if (count > Remaining()) throw BinaryDataError("Unable to read beyond the end of the stream.");
    }
    std::uint64_t ReadLittle(int bytes) {
        Need(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<std::size_t>(bytes);
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class BinaryWriter {
public:
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Release() { return std::move(bytes_); }
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

    void Write(std::uint8_t value) { bytes_.push_back(value); }
    void Write(bool value) { bytes_.push_back(value ? 1 : 0); }
    void Write(std::int16_t value) { WriteLittle(static_cast<std::uint16_t>(value), 2); }
    void Write(std::int32_t value) { WriteLittle(static_cast<std::uint32_t>(value), 4); }
    void Write(std::uint32_t value) { WriteLittle(value, 4); }
    void Write(std::int64_t value) { WriteLittle(static_cast<std::uint64_t>(value), 8); }
    void Write(std::uint64_t value) { WriteLittle(value, 8); }
    void Write(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        WriteLittle(bits, 4);
    }
    void Write(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        WriteLittle(bits, 8);
    }
    void Write7BitEncodedInt(std::uint32_t value) {
        while (value >= 0x80) {
            bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        bytes_.push_back(static_cast<std::uint8_t>(value));
    }
    void Write(std::string_view text) {
        if (text.size() > 0x7FFFFFFF) throw BinaryDataError("String too long to write.");
        Write7BitEncodedInt(static_cast<std::uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    void Write(const std::string& text) { Write(std::string_view(text)); }
    void Write(const char* text) = delete;  // say string_view or bool explicitly
    void WriteBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

private:
    void WriteLittle(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace Qor
