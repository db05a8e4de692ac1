// XsvReader: a tab-separated table whose titles carry a value type ("x_INT_level_max" is the column
// level_max of type INT), read into rows keyed by their first column. The first bad line ends the
// parse with its line logged; the rows before it stay. Numbers are read with the invariant culture.
// Its titles and path are statics: one parse at a time, main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

class XsvReader {
public:
    using Value = std::variant<std::monostate, std::string, std::int64_t, float, nlohmann::json>;
    using Row = std::map<std::string, Value>;
    using FieldParser = std::function<Value(const std::string&)>;
    struct Header {
        std::string Title;
        FieldParser Parser;
    };

    static constexpr char mChar4ColumnSplit = '\t';

    // The file at `path` in the app's packaged data folder, opened read-only; a missing file throws.
    static std::map<Value, Row> Parse(std::string_view path);
    // The same over a text already read; `path` names it in the error lines.
    static std::map<Value, Row> ParseText(std::string_view text, std::string_view path);

    static const std::vector<Header>& Titles() { return s_Titles; }
    static const std::string& Path() { return mPath; }

    static Value FP_Str(const std::string& cell) { return cell; }
    static Value FP_Int(const std::string& cell);
    static Value FP_Float(const std::string& cell);
    static Value FP_Array(const std::string& cell);
    static Value FP_Json(const std::string& cell) { return FP_Array(cell); }

private:
    static void ParseLine(std::string_view line, std::map<Value, Row>& result);
    static const std::map<std::string, FieldParser, std::less<>>& mParseFunctions();

    static inline std::vector<Header> s_Titles;
    static inline std::string mPath;
};
