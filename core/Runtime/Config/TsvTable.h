// Cfg::TsvTable: a tab-separated text table read into rows keyed by their Int32 id (the first row
// of an id wins; a row that fails is logged and skipped), and the same rows from their binary
// form. Headers become field names by dropping their prefixes. Main thread; one table per caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Runtime/IO/BinaryData.h"
#include "core/Runtime/Config/BinaryReaderWithStringTable.h"
#include "core/Runtime/Config/CfgInterfaces.h"
#include "host/base/TypeName.h"

namespace Cfg {

class TsvTable {
public:
    using RowFactory = std::function<std::unique_ptr<H::ICfg>()>;

    // Reads the file at `assetPath`; a missing or unreadable file throws std::runtime_error.
    TsvTable(RowFactory type, std::string typeName, std::string assetPath);
    template <typename T>
    static TsvTable Of(std::string assetPath) {
        return TsvTable([] { return std::make_unique<T>(); }, Host::ShortTypeNameOf<T>(), std::move(assetPath));
    }

    // The field name of a column header: without one of "A_", "C_", "S_", then without the first
    // of "INT_", "INT64_", "STR_", "MAP_", "ARR_", "FLT_", "FLOAT_".
    static std::string FieldName(std::string_view header);

    // The records of the binary form: an Int32 count, then each record as its Read reads it. A cut
    // stream throws Qor::BinaryDataError, a repeated id std::invalid_argument.
    template <typename T>
    static std::unordered_map<std::int32_t, std::shared_ptr<T>> Deserialize(std::span<const std::uint8_t> bytes) {
        IO::BinaryReaderWithStringTable reader(bytes);
        const std::size_t count = reader.ReadCount(1);
        std::unordered_map<std::int32_t, std::shared_ptr<T>> out;
        for (std::size_t i = 0; i < count; ++i) {
            auto record = std::make_shared<T>();
            record->Read(reader);
            const std::int32_t id = record->Id();
            if (!out.emplace(id, std::move(record)).second)
                throw std::invalid_argument("An item with the same key has already been added. Key: " + std::to_string(id));
        }
        return out;
    }

    std::unordered_map<std::int32_t, std::shared_ptr<H::ICfg>> configMap;
    const std::string& type() const { return m_TypeName; }
    const std::string& assetPath() const { return m_AssetPath; }

private:
    std::string m_TypeName;
    std::string m_AssetPath;
};

// The lines of a text: UTF-8 without its byte-order mark, split at LF, CR or CR LF (no empty last
// line after a final break).
std::vector<std::string_view> TextLines(std::string_view text);
std::vector<std::string> SplitCells(std::string_view line, char separator);

}  // namespace Cfg
