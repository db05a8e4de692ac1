// Cfg::IO::BinaryReaderWithStringTable and BinaryWriterWithStringTable: little-endian binary data
// whose strings carry the index of their first occurrence in the stream (an Int32), then the string
// itself (a 7-bit length and its UTF-8 bytes). The reader decodes each distinct string once and
// keeps one shared copy of each text for the process. The reader is bounded like
// Qor::BinaryReader: a cut stream throws Qor::BinaryDataError. One thread per object.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Runtime/IO/BinaryData.h"

namespace Cfg::IO {

using SharedText = std::shared_ptr<const std::string>;

class BinaryReaderWithStringTable {
public:
    explicit BinaryReaderWithStringTable(std::span<const std::uint8_t> bytes) : bytes_(bytes), reader_(bytes) {}

    // The string; a repeated index is skipped by its length and gives the same object.
    SharedText ReadString();
    std::int32_t ReadInt32() { return reader_.ReadInt32(); }
    std::int64_t ReadInt64() { return reader_.ReadInt64(); }
    float ReadSingle() { return reader_.ReadSingle(); }
    double ReadDouble() { return reader_.ReadDouble(); }
    bool ReadBoolean() { return reader_.ReadBoolean(); }
    std::uint8_t ReadByte() { return reader_.ReadByte(); }
    // A count of entries of at least `minBytesEach` bytes, checked against the bytes left.
    std::size_t ReadCount(std::size_t minBytesEach) { return reader_.CheckCount(ReadInt32(), minBytesEach); }

    std::int64_t GetPosition() const { return static_cast<std::int64_t>(base_ + reader_.Position()); }
    // Throws Qor::BinaryDataError past the end.
    void SetPosition(std::int64_t position);
    void Dispose() { m_StringTable.clear(); }

private:
    std::span<const std::uint8_t> bytes_;
    Qor::BinaryReader reader_;
    std::size_t base_ = 0;
    std::unordered_map<std::int32_t, SharedText> m_StringTable;
};

class BinaryWriterWithStringTable {
public:
    void Write(std::string_view text) {
        const auto [it, added] = m_StringHash.emplace(std::string(text), static_cast<std::int32_t>(m_StringHash.size()));
        writer_.Write(it->second);
        writer_.Write(text);
    }
    void Write(std::int32_t value) { writer_.Write(value); }
    void Write(std::int64_t value) { writer_.Write(value); }
    void Write(float value) { writer_.Write(value); }
    void Write(double value) { writer_.Write(value); }
    void Write(bool value) { writer_.Write(value); }
    std::int64_t GetPosition() const { return static_cast<std::int64_t>(writer_.Bytes().size()); }
    const std::vector<std::uint8_t>& Bytes() const { return writer_.Bytes(); }
    void Dispose() { m_StringHash.clear(); }

private:
    Qor::BinaryWriter writer_;
    std::unordered_map<std::string, std::int32_t> m_StringHash;
};

}  // namespace Cfg::IO
