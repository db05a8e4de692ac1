// ExcelTableReader: reads one table file, the packaged form of a configuration table:
//     {"rows": [{"ID": 1, "<column>": <cell>, ...}, ...]}
// rows in sheet order, every column of the row type present in every row; an int cell is a JSON
// integer in the 32-bit range, a float cell any JSON number, a text cell a string or null. The
// whole file is checked first: a file that cannot be read, is not such a document or holds one
// wrong cell gives one error naming the file, the row and the column, and no rows. Any thread.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One column of a row type: its name in the file and the member it fills.
template <typename Item>
struct ExcelColumn {
    const char* name;
    std::variant<int Item::*, float Item::*, std::string Item::*> member;
};

namespace ExcelTableReader {

// The largest table file read.
inline constexpr std::size_t kMaxFileSize = 16u << 20;

// The rows of the document `text` (named `file` in errors), or none with the error.
std::optional<std::vector<const nlohmann::json*>> Rows(const nlohmann::json& document, const std::string& file,
                                                       std::string& error);
std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file, std::string& error);
// The bytes of `path`, or none when it cannot be read or is larger than kMaxFileSize.
std::optional<std::string> ReadFile(const std::string& path, std::string& error);

// A cell of row `row` (1 for the first) read into `out`; false with the error otherwise.
bool ReadInt(const nlohmann::json& cells, const char* column, int& out);
bool ReadFloat(const nlohmann::json& cells, const char* column, float& out);
bool ReadText(const nlohmann::json& cells, const char* column, std::string& out);
std::string CellError(const std::string& file, std::size_t row, const char* column, const nlohmann::json& cells,
                      const char* expected);

// Every row of `text` read by `columns` (ID first, always); none with the error when one cell fails.
template <typename Item>
std::optional<std::vector<Item>> Read(std::string_view text, const std::string& file,
                                      std::span<const ExcelColumn<Item>> columns, std::string& error) {
    const std::optional<nlohmann::json> document = Parse(text, file, error);
    if (!document) return std::nullopt;
    const std::optional<std::vector<const nlohmann::json*>> rows = Rows(*document, file, error);
    if (!rows) return std::nullopt;
    std::vector<Item> items;
    items.reserve(rows->size());
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const nlohmann::json& cells = *(*rows)[r];
        Item& item = items.emplace_back();
        if (!ReadInt(cells, "ID", item.ID)) {
            error = CellError(file, r + 1, "ID", cells, "an integer");
            return std::nullopt;
        }
        for (const ExcelColumn<Item>& column : columns) {
            bool ok = false;
            const char* expected = "";
            if (auto* i = std::get_if<int Item::*>(&column.member)) {
                ok = ReadInt(cells, column.name, item.**i);
                expected = "an integer";
            } else if (auto* f = std::get_if<float Item::*>(&column.member)) {
                ok = ReadFloat(cells, column.name, item.**f);
                expected = "a number";
            } else if (auto* t = std::get_if<std::string Item::*>(&column.member)) {
                ok = ReadText(cells, column.name, item.**t);
                expected = "a text or null";
            }
            if (!ok) {
                error = CellError(file, r + 1, column.name, cells, expected);
                return std::nullopt;
            }
        }
    }
    return items;
}

}  // namespace ExcelTableReader
