// Qor::ResourceManagement::StringExtentions: text helpers of the resource system. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Qor::ResourceManagement::StringExtentions {

// `str` with the first occurrence of `oldValue`, found ignoring case (ordinal), replaced by
// `newValue`; `str` unchanged when it is empty or holds no occurrence.
std::string ReplaceIgnoreCase(std::string_view str, std::string_view oldValue, std::string_view newValue);

}  // namespace Qor::ResourceManagement::StringExtentions
