/*
 * Decodes the binary table format through a 256-byte window over the stream. Open takes the
 * header, string table and row index in file order and fixes the place that row offsets count
 * from; SeekRow then moves to one row, and the field reads consume it front to back. Bytes are
 * taken through ReadByte or ReadBlock, which share the window fields, so Position() stays exact
 * wherever the stream itself stands. Lengths and counts are tested against Remaining() before
 * memory is sized by them, so damaged ones end in CfgReadError.
 */
#include "core/Runtime/Config/CfgReader.h"

#include <algorithm>
#include <cstring>

#include "common/Runtime/Debug/D.h"
#include "host/base/Utf8.h"

namespace Qor::Cfg {

namespace {

const CfgString& EmptyString() {
    static const CfgString empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

bool CfgReader::Open(Misc::TextAssetExStream* stream, const std::string& typeName) {
    if (!stream) {
        D::Error("CfgReader start read " + typeName + " on null stream");
        return false;
    }
    m_Stream = stream;
    m_Length = stream->Length();
    // Reading begins where the stream stands now, and the empty window makes the first ReadByte
    // fill it from there.
    m_BufferStart = stream->Position();
    m_BufferLength = m_BufferPos = 0;
    const std::int32_t version = DoReadInt();
    if (version != VersionCode) {
        D::Error("CfgReader Version {0} != {1}", version, VersionCode);
        return false;
    }
    const std::int32_t count = DoReadInt();
    const std::int32_t longest = DoReadInt();
    // Entries 0 and 1 are not stored; every stored entry takes at least its length byte.
    if (count < 2) throw CfgReadError("String count " + std::to_string(count) + " leaves no room for entries 0 and 1.");
    // The count comes from the file, so it is tested before assign allocates that many entries.
    if (static_cast<std::int64_t>(count) - 2 > Remaining())
        throw CfgReadError("String count " + std::to_string(count) + " exceeds the bytes left.");
    m_StrTable.assign(static_cast<std::size_t>(count), nullptr);
    m_StrTable[1] = EmptyString();
    for (std::size_t i = 2; i < m_StrTable.size(); ++i) m_StrTable[i] = ReadStringEntry(longest);

    // An index entry is two varints, id and offset, so it takes at least two bytes.
    const std::size_t rows = ReadCount(2);
    m_RowIds.clear();
    m_Offsets.clear();
    m_RowIds.reserve(rows);
    m_Offsets.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        m_RowIds.push_back(DoReadInt());
        m_Offsets.push_back(DoReadInt());
    }
    // Row offsets count from here, so this must follow the last index read.
    m_RowStartPos = Position();
    return true;
}

CfgString CfgReader::ReadStringEntry(std::int32_t longest) {
    const std::int32_t length = DoReadInt();
    // A negative length marks an absent entry and has no bytes after it.
    if (length < 0) return nullptr;
    if (length > Remaining()) throw CfgReadError("String entry of " + std::to_string(length) + " bytes past the end.");
    std::string bytes;
    ReadBlock(static_cast<std::size_t>(length), bytes);
    // Longer than the header's longest entry: skipped whole, so the entries after it stay aligned.
    if (length > longest) return nullptr;
    if (bytes.empty()) return EmptyString();
    return std::make_shared<const std::string>(Host::Utf8::IsValid(bytes) ? std::move(bytes)
                                                                            : Host::Utf8::Sanitize(bytes));
}

std::ptrdiff_t CfgReader::FindIndex(std::int32_t id) const {
    // A binary search: the file must list its row ids in ascending order.
    const auto it = std::lower_bound(m_RowIds.begin(), m_RowIds.end(), id);
    return it != m_RowIds.end() && *it == id ? it - m_RowIds.begin() : -1;
}

void CfgReader::SeekRow(std::int32_t offset) {
    if (!m_Stream) throw CfgReadError("The table has no open stream.");
    const std::int64_t position = m_RowStartPos + offset;
    if (offset < 0 || position >= m_Length)
        throw CfgReadError("Row offset " + std::to_string(offset) + " lies outside the file.");
    SeekTo(position);
}

void CfgReader::SeekTo(std::int64_t position) {
    // The window's end counts as inside: with start 100 and length 256, position 356 leaves
    // nothing unread and the next ReadByte refills from 356.
    if (position >= m_BufferStart && position <= m_BufferStart + static_cast<std::int64_t>(m_BufferLength)) {
        m_BufferPos = static_cast<std::size_t>(position - m_BufferStart);
        return;
    }
    // Only the fields move here; ReadByte positions the stream when it next needs bytes.
    m_BufferStart = position;
    m_BufferLength = m_BufferPos = 0;
}

std::uint8_t CfgReader::ReadByte() {
    if (m_BufferPos == m_BufferLength) {
        // Advancing the start by the used-up length keeps Position() the same across the refill.
        m_BufferStart += static_cast<std::int64_t>(m_BufferLength);
        m_BufferLength = m_BufferPos = 0;
        if (!m_Stream || m_BufferStart >= m_Length) throw CfgReadError("Unable to read beyond the end of the table.");
        m_Stream->SetPosition(m_BufferStart);
        m_BufferLength = m_Stream->Read(m_Buffer);
        if (m_BufferLength == 0) throw CfgReadError("Unable to read beyond the end of the table.");
    }
    return static_cast<std::uint8_t>(m_Buffer[m_BufferPos++]);
}

void CfgReader::ReadBlock(std::size_t count, std::string& out) {
    out.resize(count);
    std::size_t done = 0;
    while (done < count) {
        // ReadByte refills the window and hands over its first byte; the copy below takes the
        // rest.
        if (m_BufferPos == m_BufferLength) {
            out[done++] = static_cast<char>(ReadByte());
            continue;
        }
        const std::size_t n = std::min(count - done, m_BufferLength - m_BufferPos);
        std::memcpy(out.data() + done, m_Buffer.data() + m_BufferPos, n);
        m_BufferPos += n;
        done += n;
    }
}

// Seven bits per byte, least significant group first; the byte with bit 7 set ends the value.
// Groups past 64 bits (only zero groups in a valid file) add nothing.
std::uint64_t CfgReader::ReadVarint() {
    // 300 is stored as the bytes 2C 82: 2C gives 44, then 82 ends the value and adds 2 << 7 = 256.
    // DoReadInt then undoes the zigzag, giving 150.
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = ReadByte();
        // Shifting a 64-bit value by 64 or more is undefined, hence the guard.
        if (shift < 64) value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (b & 0x80) return value;
    }
}

std::size_t CfgReader::ReadCount(std::size_t minBytesEach) {
    const std::int32_t count = DoReadInt();
    if (count < 0) throw CfgReadError("Negative count " + std::to_string(count) + ".");
    // Dividing the bytes left avoids an overflowing product: 100 bytes at 4 each allow at most 25
    // elements.
    if (minBytesEach > 0 && static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(Remaining()) / minBytesEach)
        throw CfgReadError("Count " + std::to_string(count) + " exceeds the bytes left.");
    return static_cast<std::size_t>(count);
}

std::uint64_t CfgReader::ReadLittle(int bytes) {
    std::uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) bits |= static_cast<std::uint64_t>(ReadByte()) << (8 * i);
    return bits;
}

float CfgReader::DoReadFloat() {
    const auto bits = static_cast<std::uint32_t>(ReadLittle(4));
    float value;
    // Copies the bit pattern unchanged: the bytes 00 00 80 3F make 0x3F800000, which is 1.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double CfgReader::DoReadDouble() {
    const std::uint64_t bits = ReadLittle(8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

CfgString CfgReader::DoReadString() {
    const std::int32_t index = DoReadInt();
    if (index < 0) throw CfgReadError("String index " + std::to_string(index) + " is negative.");
    return static_cast<std::size_t>(index) < m_StrTable.size() ? m_StrTable[static_cast<std::size_t>(index)]
                                                                : EmptyString();
}

std::vector<CfgString> CfgReader::DoReadListString() {
    return ReadMany([this] {
        // Index 0 is valid here and puts a null in the list.
        const std::int32_t index = DoReadInt();
        if (index < 0 || static_cast<std::size_t>(index) >= m_StrTable.size())
            throw CfgReadError("String index " + std::to_string(index) + " is outside the string table.");
        return m_StrTable[static_cast<std::size_t>(index)];
    });
}

}  // namespace Qor::Cfg
