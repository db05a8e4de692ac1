/*
 * Checks one table document in stages and leaves the first failure as a message in `error`.
 * ReadFile yields the bytes, Parse the document and Rows the pointers to its row objects; Read in
 * the header then pulls each cell through ReadInt, ReadFloat or ReadText by the member's type. The
 * cell readers only report false, and CellError afterwards works out the wording.
 */
#include "game/Script/Excel/ExcelTableReader.h"

#include <cstdint>
#include <fstream>
#include <limits>

#include "host/base/Json.h"

namespace ExcelTableReader {

std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file, std::string& error) {
    std::string reason;
    Host::JsonLimits limits;
    limits.maxBytes = kMaxFileSize;
    // A table is an object of a list of flat objects.
    limits.maxDepth = 8;
    std::optional<nlohmann::json> document = Host::ParseJson(text, &reason, limits);
    if (!document) error = "table file " + file + " is not a table: " + reason;
    return document;
}

std::optional<std::vector<const nlohmann::json*>> Rows(const nlohmann::json& document, const std::string& file,
                                                       std::string& error) {
    // contains comes before the [] access because nlohmann's const operator[] must not be given a
    // missing key.
    if (!document.is_object() || !document.contains("rows") || !document["rows"].is_array()) {
        error = "table file " + file + " is not a table: it has no \"rows\" list";
        return std::nullopt;
    }
    std::vector<const nlohmann::json*> rows;
    const nlohmann::json& list = document["rows"];
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_object()) {
            error = "table file " + file + ", row " + std::to_string(i + 1) + ": the row is not an object";
            return std::nullopt;
        }
        // These pointers lead into `document`, so it has to outlive the returned list, as the
        // local one in Read does.
        rows.push_back(&list[i]);
    }
    return rows;
}

std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "table file " + path + " cannot be read";
        return std::nullopt;
    }
    // One byte beyond the limit is asked for: a file of 16777217 bytes or more fills the buffer
    // and is refused, while one of exactly 16777216 passes.
    std::string bytes(kMaxFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileSize) {
        error = "table file " + path + " is larger than " + std::to_string(kMaxFileSize) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

bool ReadInt(const nlohmann::json& cells, const char* column, int& out) {
    const auto it = cells.find(column);
    if (it == cells.end()) return false;
    if (it->is_number_integer()) {
        // Unsigned values above INT32_MAX become 2147483648, which the range test below rejects. A
        // plain cast would turn 18446744073709551615 into -1 and let it through.
        const std::int64_t value = it->is_number_unsigned()
                                       ? (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                                              ? std::int64_t{INT32_MAX} + 1
                                              : static_cast<std::int64_t>(it->get<std::uint64_t>()))
                                       : it->get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(value);
        return true;
    }
    return false;
}

bool ReadFloat(const nlohmann::json& cells, const char* column, float& out) {
    const auto it = cells.find(column);
    if (it == cells.end() || !it->is_number()) return false;
    const double value = it->get<double>();
    // Written as a negated range so that NaN fails too; the test comes before the cast because an
    // out-of-range double has no defined float value.
    if (!(value >= -std::numeric_limits<float>::max() && value <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(value);
    return true;
}

bool ReadText(const nlohmann::json& cells, const char* column, std::string& out) {
    const auto it = cells.find(column);
    if (it == cells.end()) return false;
    // Null and an empty string both end as empty text, so later code cannot tell them apart.
    if (it->is_null()) {
        out.clear();
        return true;
    }
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

std::string CellError(const std::string& file, std::size_t row, const char* column, const nlohmann::json& cells,
                      const char* expected) {
    // A cell that is present but has the wrong type or range gets the second wording: 2147483648
    // in an int column gives "the cell is not an integer".
    const bool missing = !cells.contains(column);
    return "table file " + file + ", row " + std::to_string(row) + ", column " + column + ": " +
           (missing ? std::string("the cell is missing") : std::string("the cell is not ") + expected);
}

}  // namespace ExcelTableReader
