#include "host/assets/BundleFormat.h"

#include <algorithm>

namespace Host::BundleFormat {

bool IsSafeName(std::string_view name) {
    // A leading '/' or a drive ("C:") makes a name absolute somewhere.
    if (name.empty() || name.front() == '/' || name.find(':') != std::string_view::npos) return false;
    if (std::any_of(name.begin(), name.end(), [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20; }))
        return false;
    for (std::size_t start = 0; start <= name.size();) {
        const auto slash = std::min(name.find('/', start), name.size());
        const auto part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::string LookupKey(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view FileStem(std::string_view path) {
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (const auto dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return path;
}

}  // namespace Host::BundleFormat
