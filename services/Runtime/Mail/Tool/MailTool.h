// Vyn::Tool::MailTool: the mail client's small helpers: list differences of mail ids, and the
// service's values read as text and then as numbers (text that is no number gives 0). Any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Vyn::Tool {

class MailTool {
public:
    // The ids of array1 that array2 does not hold, in array1's order, repeats kept.
    static std::vector<std::int64_t> GetArrayNewValue(const std::vector<std::int64_t>& array1,
                                                      const std::vector<std::int64_t>& array2);

    // A value as its text: a string as it is, a number in decimal, a boolean "True"/"False",
    // null or absent "", anything else its JSON.
    static std::string ValueText(const nlohmann::json* value);
    static std::string MemberText(const nlohmann::json& object, const char* key);
    // Text (blanks around it allowed) to a number; 0 when it is none of that type.
    static std::int32_t ParseInt32(std::string_view text);
    static std::int64_t ParseInt64(std::string_view text);
    static double ParseDouble(std::string_view text);
    // A JSON value as a 64-bit id: a whole number, or text of one; 0 otherwise.
    static std::int64_t ToId(const nlohmann::json& value);
    // The elements of an array member as ids; empty when it is absent or no array.
    static std::vector<std::int64_t> IdList(const nlohmann::json* object, const char* key);
    // Ids joined with "," and no blanks.
    static std::string Join(const std::vector<std::int64_t>& ids, std::size_t start = 0,
                            std::size_t count = static_cast<std::size_t>(-1));
};

}  // namespace Vyn::Tool
