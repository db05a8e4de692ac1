// Qor::Localization::BinaryLocalizationTable: one localization table file. Loading keeps only the
// index (key hashes and record offsets) and the stream, which the table owns until it is dropped; a
// text is read the first time its key is asked for and cached. Patch parts, in the order their names
// were first added, are searched first. The reader is bounded: an index larger than the file fails
// the load; a record past the end or cut short throws LocalizationReadError. Main thread; lookups
// on one table never overlap.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Runtime/Settings/TextAssetExStream.h"
#include "core/Runtime/Localization/ILocalizationTable.h"

namespace Qor::Localization {

// A record of a localization file that cannot be read.
class LocalizationReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryLocalizationTable final : public ILocalizationTable {
public:
    // When set, a single candidate's stored key is compared too (process-wide; off by default).
    static bool preciseSearch;

    // The table over `stream`, or null: a null stream, or an index that cannot be read (logged).
    static std::unique_ptr<BinaryLocalizationTable> Load(std::unique_ptr<Misc::TextAssetExStream> stream);
    // The key hash of the files: FNV-style over the key's UTF-16 units from 3.
    static std::int32_t CalculateHash(std::string_view input);

    ~BinaryLocalizationTable() override;

    bool TryGetValue(std::string_view key, std::string& value) override;
    void AddLocalization(const std::string& name, std::unique_ptr<ILocalizationTable> part) override;
    // The search of this table's own file alone, without parts or cache.
    bool TryReadKey(std::string_view key, std::string& value);
    // Every key of the table's own file, in index order.
    std::vector<std::string> GetAllLocaleKeys();
    std::size_t Count() const { return m_Ids.size(); }

private:
    BinaryLocalizationTable() = default;
    bool LoadFromStream(std::unique_ptr<Misc::TextAssetExStream> stream);
    // The text and then the key of the record at `offset`; `wantKey` false reads the text alone.
    void ReadRecord(std::int32_t offset, std::string& text, std::string* key);
    std::string ReadString();
    std::uint8_t ReadByte();

    std::vector<std::int32_t> m_Ids;
    std::vector<std::int32_t> m_Offsets;
    std::unique_ptr<Misc::TextAssetExStream> m_Stream;
    std::int64_t m_Length = 0;
    std::unique_ptr<std::vector<std::pair<std::string, std::unique_ptr<ILocalizationTable>>>> m_PatchedLocalizations;
    std::unordered_map<std::string, std::string> m_Cache;
    // The asked key, copied into a buffer kept for the next lookup of the cache.
    std::string m_Key;
};

}  // namespace Qor::Localization
