/*
 * Serves texts from a binary table laid out as a count, an array of key hashes, an array of record
 * offsets, and the records. Load keeps the two arrays in memory; a lookup asks the patch parts,
 * then the cache, then hashes the key, binary-searches the hashes and reads the matching record
 * from the stream. All reads share one stream position, so each record read seeks first and must
 * finish before another begins. A failure while loading ends in a null table, whereas a failure in
 * a later record read is thrown to the caller.
 */
#include "core/Runtime/Localization/BinaryLocalizationTable.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/Runtime/Debug/D.h"
#include "host/base/Utf8.h"

namespace Qor::Localization {

bool BinaryLocalizationTable::preciseSearch = false;

namespace {

// Assembles the value in unsigned arithmetic, lowest byte first, so the result does not depend on
// the machine's byte order. The bytes 2C 01 00 00 give 300.
std::int32_t Little32(const std::byte* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

}  // namespace

// Hashes UTF-16 units although the input is UTF-8, and must match the hashes stored in the files
// exactly. Arithmetic wraps at 32 bits: "A" gives (3 ^ 65) * 16777619 = 1107322854, and an empty
// input gives 3.
std::int32_t BinaryLocalizationTable::CalculateHash(std::string_view input) {
    std::uint32_t h = 3;
    auto mix = [&h](std::uint32_t unit) { h = (h ^ unit) * 16777619u; };
    for (std::size_t pos = 0; pos < input.size();) {
        const auto c = static_cast<unsigned char>(input[pos]);
        if (c < 0x80) {
            mix(c);
            ++pos;
            continue;
        }
        // This branch has no step of its own, so the loop relies on Decode to move pos past the
        // character.
        const char32_t cp = Host::Utf8::Decode(input, pos);
        if (cp >= 0x10000) {
            // Characters above U+FFFF count as two units, a surrogate pair: U+1F600 is mixed as
            // 0xD83D and then 0xDE00.
            mix(0xD800 + ((cp - 0x10000) >> 10));
            mix(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            mix(cp);
        }
    }
    return static_cast<std::int32_t>(h);
}

std::unique_ptr<BinaryLocalizationTable> BinaryLocalizationTable::Load(std::unique_ptr<Misc::TextAssetExStream> stream) {
    if (!stream) return nullptr;
    std::unique_ptr<BinaryLocalizationTable> table(new BinaryLocalizationTable());
    if (!table->LoadFromStream(std::move(stream))) return nullptr;
    return table;
}

BinaryLocalizationTable::~BinaryLocalizationTable() {
    if (m_Stream) m_Stream->Close();
}

bool BinaryLocalizationTable::LoadFromStream(std::unique_ptr<Misc::TextAssetExStream> stream) {
    m_Stream = std::move(stream);
    try {
        m_Length = m_Stream->Length();
        std::array<std::byte, 4> head;
        m_Stream->SetPosition(0);
        if (m_Stream->Read(head) != head.size()) throw LocalizationReadError("The table ends before its count.");
        const std::int32_t count = Little32(head.data());
        if (count < 0) throw LocalizationReadError("Negative entry count " + std::to_string(count) + ".");
        // Checked in 64 bits, before anything is allocated, so a damaged count can neither
        // overflow the product nor ask for a huge buffer. A file of 100 bytes can hold at most
        // (100 - 4) / 8 = 12 entries.
        if (static_cast<std::int64_t>(count) * 8 > m_Length - 4)
            throw LocalizationReadError("Entry count " + std::to_string(count) + " exceeds the bytes of the table.");
        std::vector<std::byte> index(static_cast<std::size_t>(count) * 8);
        if (m_Stream->Read(index) != index.size()) throw LocalizationReadError("The table ends inside its index.");
        m_Ids.resize(static_cast<std::size_t>(count));
        m_Offsets.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < m_Ids.size(); ++i) {
            m_Ids[i] = Little32(index.data() + 4 * i);
            // The offsets start after all the ids: with 3 entries, ids fill bytes 0 to 11 of the
            // index and offsets bytes 12 to 23.
            m_Offsets[i] = Little32(index.data() + 4 * (m_Ids.size() + i));
        }
        return true;
    } catch (const std::exception& e) {
        D::Error(e.what());
        return false;
    }
}

std::uint8_t BinaryLocalizationTable::ReadByte() {
    std::array<std::byte, 1> b;
    if (m_Stream->Read(b) != 1) throw LocalizationReadError("Unable to read beyond the end of the stream.");
    return static_cast<std::uint8_t>(b[0]);
}

// The length prefix holds 7 bits per byte, lowest group first, with the high bit meaning that
// another byte follows: AC 02 is 0x2C + (2 << 7) = 300. It counts bytes, not characters.
std::string BinaryLocalizationTable::ReadString() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift == 35) throw LocalizationReadError("Too many bytes in what should have been a 7-bit encoded integer.");
        const std::uint8_t b = ReadByte();
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    // Compared with what remains in the stream before the string is allocated, so a damaged length
    // fails without claiming memory.
    if (static_cast<std::int64_t>(length) > m_Length - m_Stream->Position())
        throw LocalizationReadError("Unable to read beyond the end of the stream.");
    std::string text(length, '\0');
    if (m_Stream->Read(std::as_writable_bytes(std::span(text.data(), text.size()))) != length)
        throw LocalizationReadError("Unable to read beyond the end of the stream.");
    return Host::Utf8::IsValid(text) ? text : Host::Utf8::Sanitize(text);
}

// The text is stored before its key, so the key can be reached only by reading the text first.
// Passing null for the key saves that second read.
void BinaryLocalizationTable::ReadRecord(std::int32_t offset, std::string& text, std::string* key) {
    if (!m_Stream) throw LocalizationReadError("The table is closed.");
    if (offset < 0 || offset >= m_Length) throw LocalizationReadError("Record offset " + std::to_string(offset) + " lies outside the table.");
    m_Stream->SetPosition(offset);
    text = ReadString();
    if (key) *key = ReadString();
}

bool BinaryLocalizationTable::TryReadKey(std::string_view key, std::string& value) {
    value.clear();
    const std::int32_t h = CalculateHash(key);
    // Needs the ids in ascending signed order, which loading does not check; hashes from
    // 0x80000000 up are negative here and sort first.
    const auto found = std::lower_bound(m_Ids.begin(), m_Ids.end(), h);
    if (found == m_Ids.end() || *found != h) return false;
    std::size_t i = static_cast<std::size_t>(found - m_Ids.begin());
    const bool several = (i + 1 < m_Ids.size() && m_Ids[i + 1] == h);
    std::string text, stored;
    // Walks a run of equal hashes and leaves its last entry to the code below. With ids 5, 9, 9,
    // 12 and hash 9, record 1 is compared here and record 2 after the loop.
    for (; i + 1 < m_Ids.size() && m_Ids[i + 1] == h; ++i) {
        ReadRecord(m_Offsets[i], text, &stored);
        if (stored == key) {
            value = std::move(text);
            return true;
        }
    }
    // A hash that occurs once is accepted without comparing the stored key, unless preciseSearch
    // is set.
    if (several || preciseSearch) {
        ReadRecord(m_Offsets[i], text, &stored);
        if (stored != key) return false;
    } else {
        ReadRecord(m_Offsets[i], text, nullptr);
    }
    value = std::move(text);
    return true;
}

bool BinaryLocalizationTable::TryGetValue(std::string_view key, std::string& value) {
    value.clear();
    if (key.empty()) return false;
    if (m_PatchedLocalizations)
        for (auto& [name, part] : *m_PatchedLocalizations)
            if (part->TryGetValue(key, value)) return true;
    // Only texts from this table's own file are cached, never those of parts, so a part added
    // later still overrides a key that is already cached. Misses are not cached and search the
    // index again.
    m_Key.assign(key);
    if (const auto it = m_Cache.find(m_Key); it != m_Cache.end()) {
        value = it->second;
        return true;
    }
    if (!TryReadKey(key, value)) return false;
    m_Cache.emplace(m_Key, value);
    return true;
}

void BinaryLocalizationTable::AddLocalization(const std::string& name, std::unique_ptr<ILocalizationTable> part) {
    if (!m_PatchedLocalizations) m_PatchedLocalizations = std::make_unique<std::vector<std::pair<std::string, std::unique_ptr<ILocalizationTable>>>>();
    for (auto& [existing, old] : *m_PatchedLocalizations) {
        if (existing != name) continue;
        // Assigning in place keeps the part's position in the search order and destroys the part
        // it replaces.
        old = std::move(part);
        return;
    }
    m_PatchedLocalizations->emplace_back(name, std::move(part));
}

// Reads every record from the stream, texts included, so the cost grows with the whole file. One
// unreadable record throws and no partial list is returned.
std::vector<std::string> BinaryLocalizationTable::GetAllLocaleKeys() {
    std::vector<std::string> keys;
    keys.reserve(m_Offsets.size());
    std::string text, key;
    for (const std::int32_t offset : m_Offsets) {
        ReadRecord(offset, text, &key);
        keys.push_back(key);
    }
    return keys;
}

}  // namespace Qor::Localization
