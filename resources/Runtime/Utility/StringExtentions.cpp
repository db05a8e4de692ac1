#include "resources/Runtime/Utility/StringExtentions.h"

#include "host/base/Text.h"
#include "host/base/Utf8.h"

namespace Qor::ResourceManagement::StringExtentions {

std::string ReplaceIgnoreCase(std::string_view str, std::string_view oldValue, std::string_view newValue) {
    if (str.empty()) return std::string(str);
    const std::size_t pos = Host::TextUtil::IndexOf(str, oldValue, Host::TextUtil::StringComparison::OrdinalIgnoreCase);
    if (pos == std::string_view::npos) return std::string(str);
    // Case mapping keeps the number of code points, not always the number of bytes: the match is
    // as many code points of `str` as `oldValue` has.
    std::size_t end = pos;
    for (std::size_t i = Host::Utf8::CodePointCount(oldValue); i > 0 && end < str.size(); --i)
        Host::Utf8::Decode(str, end);
    std::string out;
    out.reserve(str.size() - (end - pos) + newValue.size());
    out.append(str.substr(0, pos)).append(newValue).append(str.substr(end));
    return out;
}

}  // namespace Qor::ResourceManagement::StringExtentions
