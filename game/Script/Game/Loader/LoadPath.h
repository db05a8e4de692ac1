// Load paths that stay inside their folder: a path or bundle name the game builds from data (a
// table's template name) is refused when it is absolute or has a ".." part, before anything is
// read or requested. Any thread.
#pragma once

#include <string_view>

namespace Brask {

// True for a relative path without "..", "." or empty-name escapes ('/' and '\\' both separate).
inline bool IsContainedLoadPath(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace Brask
