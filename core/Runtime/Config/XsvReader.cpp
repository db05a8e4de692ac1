/*
 * Parses separated text, whose title line names and types the columns, into rows keyed by their
 * first cell. ParseText builds s_Titles from the first line, pairing each name with a parser from
 * mParseFunctions, and ParseLine then applies those parsers cell by cell, so the titles have to be
 * ready first. A bad title, cell or key throws XsvFormatError, which ParseText logs; the parse
 * stops there and the rows read before it are returned.
 */
#include "core/Runtime/Config/XsvReader.h"

#include <charconv>
#include <stdexcept>

#include "core/Runtime/Config/TsvTable.h"
#include "host/base/Json.h"
#include "host/base/Log.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace {

// A line that ends the parse; its message names the file and the cell.
struct XsvFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string_view Trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::string KeyText(const XsvReader::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char buffer[32];
        // to_chars gives the shortest text that reads back as the same float, so 0.1f becomes
        // "0.1"; 32 characters are enough for it.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return std::string(buffer, end);
    }
    if (const auto* j = std::get_if<nlohmann::json>(&value)) return j->dump();
    return std::string();
}

}  // namespace

XsvReader::Value XsvReader::FP_Int(const std::string& cell) {
    std::string_view s = Trimmed(cell);
    // from_chars accepts no leading plus sign, so it is taken off first.
    if (s.starts_with('+')) s.remove_prefix(1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole cell has to be used up: "12a" stops at the a and throws, as do an empty cell and a
    // value past 64 bits.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw std::invalid_argument("not an integer");
    return v;
}

XsvReader::Value XsvReader::FP_Float(const std::string& cell) {
    std::string text;
    // Commas are dropped wherever they stand: "1,234.5" reads as 1234.5 and "1,5" as 15.
    for (const char c : Trimmed(cell))
        if (c != ',') text += c;  // the invariant group separator
    std::string_view s = text;
    if (s.starts_with('+')) s.remove_prefix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw std::invalid_argument("not a number");
    return v;
}

XsvReader::Value XsvReader::FP_Array(const std::string& cell) {
    std::string error;
    std::optional<nlohmann::json> json = Host::ParseJson(cell, &error);
    if (!json) throw std::invalid_argument(error);
    return std::move(*json);
}

const std::map<std::string, XsvReader::FieldParser, std::less<>>& XsvReader::mParseFunctions() {
    static const std::map<std::string, FieldParser, std::less<>> functions{
        {"DEFAULT", FP_Str}, {"STR", FP_Str}, {"INT", FP_Int}, {"FLT", FP_Float}, {"ARR", FP_Array}, {"MAP", FP_Json}};
    return functions;
}

std::map<XsvReader::Value, XsvReader::Row> XsvReader::Parse(std::string_view path) {
    mPath = std::string(path);
    const std::string file = Host::Folders::Packaged() + "/" + mPath;
    const std::optional<std::string> text = Host::ReadWholeFile(file);
    // Unlike a format error, an unreadable file throws to the caller.
    if (!text) throw std::runtime_error("Could not read file '" + file + "'.");
    return ParseText(*text, path);
}

std::map<XsvReader::Value, XsvReader::Row> XsvReader::ParseText(std::string_view text, std::string_view path) {
    mPath = std::string(path);
    std::map<Value, Row> result;
    const std::vector<std::string_view> lines = Cfg::TextLines(text);
    try {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                ParseLine(lines[i], result);
                continue;
            }
            // Titles of an earlier parse would otherwise stay in front of the new ones.
            s_Titles.clear();
            for (const std::string& title : Cfg::SplitCells(lines[0], mChar4ColumnSplit)) {
                // "A_INT_Max_Level" splits into four parts: INT picks FP_Int, the first part is
                // not used, and the rest is joined again as "Max_Level".
                const std::vector<std::string> parts = Cfg::SplitCells(title, '_');
                if (parts.size() < 3)
                    throw XsvFormatError("[" + mPath + "] " + title + ": title without a type and a name");
                std::string name = parts[2];
                for (std::size_t p = 3; p < parts.size(); ++p) name += "_" + parts[p];
                const auto parser = mParseFunctions().find(parts[1]);
                // An unlisted type falls back to FP_Str and raises no error.
                s_Titles.push_back({name, parser != mParseFunctions().end() ? parser->second : FieldParser(FP_Str)});
            }
        }
    } catch (const std::exception& e) {
        Host::Log::Exception(e);
    }
    return result;
}

void XsvReader::ParseLine(std::string_view line, std::map<Value, Row>& result) {
    const std::vector<std::string> cells = Cfg::SplitCells(line, mChar4ColumnSplit);
    // Fewer cells than titles are accepted; the row then lacks the last titles.
    if (cells.size() > s_Titles.size())
        throw XsvFormatError("[" + mPath + "] a line of " + std::to_string(cells.size()) + " cells under " +
                             std::to_string(s_Titles.size()) + " titles");
    Row row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Header& header = s_Titles[i];
        const std::string failed = "[" + mPath + "] " + header.Title + ": \"" + cells[i] + "\"";
        Value value;
        try {
            value = header.Parser ? header.Parser(cells[i]) : Value();
        } catch (const std::exception& e) {
            // The parser's own message is logged here because the error thrown next carries only
            // the file, title and cell.
            Host::Log::Exception(e);
            throw XsvFormatError(failed + " parse error");
        }
        // Titles that differ only in their first two parts share a name: "A_INT_x" and "C_STR_x"
        // both give "x" and end the parse at the first line that fills both.
        if (!row.emplace(header.Title, std::move(value)).second) {
            Host::Log::Exception("ArgumentException", "An item with the same key has already been added.");
            throw XsvFormatError(failed + " add error");
        }
    }
    // The first cell is parsed again because its value has moved into the row; SplitCells gives at
    // least one cell, so cells[0] exists.
    Value key = s_Titles.empty() || !s_Titles[0].Parser ? Value() : s_Titles[0].Parser(cells[0]);
    // Taken now, since the emplace below moves the key.
    const std::string keyText = KeyText(key);
    if (!result.emplace(std::move(key), std::move(row)).second) {
        Host::Log::Exception("ArgumentException", "An item with the same key has already been added.");
        throw XsvFormatError("[" + mPath + "] [" + keyText + "]: add error");
    }
}
