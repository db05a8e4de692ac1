// Qor::Cfg::CfgReader: reads one binary configuration table file. Opening reads the header, the
// string table and the row index only; a row is decoded when asked for, by seeking to it. The
// reader is bounded: a read past the end, a row offset past the file or a count larger than the
// bytes left throws CfgReadError. It reads its stream but never closes it (the table's row type
// owns it). Main thread; one reader per opening of a table.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Settings/TextAssetExStream.h"
#include "core/Runtime/Config/CfgDef.h"
#include "core/Runtime/Config/CfgTable.h"
#include "host/base/TypeName.h"

namespace Qor::Cfg {

// A string of a table: null for the absent entry, shared by every field naming the same entry.
using CfgString = std::shared_ptr<const std::string>;

// Damaged or truncated table bytes, or a read the file cannot answer.
class CfgReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CfgReader {
public:
    static constexpr std::int32_t VersionCode = 3;

    // Reads header, strings and index from `stream` (kept, not owned) and gives a new empty table,
    // or null with "CfgReader start read <Type> on null stream" or "CfgReader Version {0} != {1}".
    // Damaged bytes throw CfgReadError.
    template <typename CfgType, typename KeyType>
    std::shared_ptr<CfgTable<KeyType, CfgType>> DoStartRead(Misc::TextAssetExStream* stream) {
        if (!Open(stream, Host::ShortTypeNameOf<CfgType>())) return nullptr;
        return std::make_shared<CfgTable<KeyType, CfgType>>(Host::TypeNameOf<CfgType>());
    }
    // The row under `id`, decoded now, or null (also once the stream is forgotten).
    template <typename CfgType>
    std::shared_ptr<CfgType> DoRead(std::int32_t id) {
        if (!m_Stream) return nullptr;
        const std::ptrdiff_t at = FindIndex(id);
        return at < 0 ? nullptr : DoReadAtOffset<CfgType>(m_Offsets[static_cast<std::size_t>(at)]);
    }
    template <typename CfgType>
    std::shared_ptr<CfgType> DoReadAtOffset(std::int32_t offset) {
        SeekRow(offset);
        auto row = std::make_shared<CfgType>();
        row->DoRead(*this);
        return row;
    }
    // Decodes every row the table lacks, in index order, then forgets the stream.
    template <typename CfgType>
    void DoReadAll(CfgTable<std::int32_t, CfgType>& table) {
        if (!m_Stream) return;
        // Decoded first and added after, so that the table's lookup nodes lie together.
        std::vector<std::pair<std::int32_t, std::shared_ptr<CfgType>>> rows;
        rows.reserve(m_RowIds.size() - std::min(m_RowIds.size(), table.Count()));
        for (std::size_t i = 0; i < m_RowIds.size(); ++i)
            if (!table.ContainsKey(m_RowIds[i])) rows.emplace_back(m_RowIds[i], DoReadAtOffset<CfgType>(m_Offsets[i]));
        table.Reserve(table.Count() + rows.size());
        for (auto& [id, row] : rows) table.Add(id, std::move(row));
        ForgetStream();
    }

    // Rows in the index, decoded or not.
    std::int64_t Count() const { return static_cast<std::int64_t>(m_RowIds.size()); }
    // The id at place `index` (0..Count-1) of the index.
    std::int32_t GetIdAtRowIndex(std::int32_t index) const { return m_RowIds.at(static_cast<std::size_t>(index)); }
    bool HasStream() const { return m_Stream != nullptr; }
    // From here DoRead gives null (the stream is about to close).
    void ForgetStream() { m_Stream = nullptr; }
    // The place of `id` in the index, or -1.
    std::ptrdiff_t FindIndex(std::int32_t id) const;

    // --- Field reads, in the row class's order ---
    std::int32_t DoReadInt() { return static_cast<std::int32_t>(ZigZag32(static_cast<std::uint32_t>(ReadVarint()))); }
    std::int64_t DoReadLong() { return ZigZag64(ReadVarint()); }
    bool DoReadBool() { return DoReadInt() != 0; }
    float DoReadFloat();
    double DoReadDouble();
    // Index 0 absent, 1 empty, past the table empty; a negative index throws.
    CfgString DoReadString();
    std::vector<std::int32_t> DoReadArrayInt() { return ReadMany([this] { return DoReadInt(); }); }
    std::vector<std::int32_t> DoReadListInt() { return DoReadArrayInt(); }
    std::vector<std::int64_t> DoReadArrayLong() { return ReadMany([this] { return DoReadLong(); }); }
    std::vector<std::int64_t> DoReadListLong() { return DoReadArrayLong(); }
    std::vector<float> DoReadArrayFloat() { return ReadMany([this] { return DoReadFloat(); }, 4); }
    std::vector<float> DoReadListFloat() { return DoReadArrayFloat(); }
    std::vector<std::vector<std::int32_t>> DoReadArrayInt2() { return ReadMany([this] { return DoReadArrayInt(); }); }
    std::vector<std::vector<std::int32_t>> DoReadListInt2() { return DoReadArrayInt2(); }
    // Any index outside the table throws.
    std::vector<CfgString> DoReadListString();
    // A repeated key throws.
    template <typename TKey, typename TValue>
    std::unordered_map<TKey, TValue> DoReadDictionary(const std::function<TKey(CfgReader&)>& keyReader,
                                                       const std::function<TValue(CfgReader&)>& valReader) {
        const std::size_t count = ReadCount(1);
        std::unordered_map<TKey, TValue> out;
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            TKey key = keyReader(*this);
            TValue value = valReader(*this);
            if (!out.emplace(std::move(key), std::move(value)).second)
                throw CfgReadError("An item with the same key has already been added.");
        }
        return out;
    }
    template <typename ClsType>
    std::shared_ptr<ClsType> DoReadClass() {
        auto record = std::make_shared<ClsType>();
        record->DoRead(*this);
        return record;
    }
    template <typename ClsType>
    std::vector<std::shared_ptr<ClsType>> DoReadListClass() {
        return ReadMany([this] { return DoReadClass<ClsType>(); });
    }

    // The strings of the table, entry 0 absent and entry 1 empty (for tests and tools).
    const std::vector<CfgString>& StringTable() const { return m_StrTable; }
    // The stream position of the first row byte.
    std::int64_t RowStartPos() const { return m_RowStartPos; }

private:
    bool Open(Misc::TextAssetExStream* stream, const std::string& typeName);
    void SeekRow(std::int32_t offset);
    void SeekTo(std::int64_t position);
    std::int64_t Position() const { return m_BufferStart + static_cast<std::int64_t>(m_BufferPos); }
    std::int64_t Remaining() const { return m_Length - Position(); }
    std::uint8_t ReadByte();
    void ReadBlock(std::size_t count, std::string& out);
    std::uint64_t ReadVarint();
    // `bytes` bytes, least significant first.
    std::uint64_t ReadLittle(int bytes);
    // A count, checked against the bytes left at `minBytesEach` per element.
    std::size_t ReadCount(std::size_t minBytesEach);
    CfgString ReadStringEntry(std::int32_t longest);
    template <typename Read>
    std::vector<std::invoke_result_t<const Read&>> ReadMany(const Read& read, std::size_t minBytesEach = 1) {
        const std::size_t count = ReadCount(minBytesEach);
        std::vector<std::invoke_result_t<const Read&>> out;
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) out.push_back(read());
        return out;
    }
    static std::int64_t ZigZag64(std::uint64_t u) {
        return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
    }
    static std::int32_t ZigZag32(std::uint32_t u) {
        return static_cast<std::int32_t>(u >> 1) ^ -static_cast<std::int32_t>(u & 1);
    }

    Misc::TextAssetExStream* m_Stream = nullptr;
    std::vector<CfgString> m_StrTable;
    std::vector<std::int32_t> m_RowIds;
    std::vector<std::int32_t> m_Offsets;
    std::int64_t m_RowStartPos = 0;
    std::int64_t m_Length = 0;
    // A window of the stream, so that a varint is not one stream call per byte.
    std::array<std::byte, 256> m_Buffer{};
    std::int64_t m_BufferStart = 0;
    std::size_t m_BufferLength = 0;
    std::size_t m_BufferPos = 0;
};

}  // namespace Qor::Cfg
