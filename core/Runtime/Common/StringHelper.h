// Qor::Utility::StringHelper: prefix and suffix tests by code unit, free of any culture. Any thread.
#pragma once

#include <string_view>

namespace Qor::Utility {

class StringHelper {
public:
    StringHelper() = delete;
    // An empty `b` is a prefix (suffix) of everything.
    static bool StartsWithOrdinal(std::string_view a, std::string_view b) { return a.starts_with(b); }
    static bool EndsWithOrdinal(std::string_view a, std::string_view b) { return a.ends_with(b); }
};

}  // namespace Qor::Utility
