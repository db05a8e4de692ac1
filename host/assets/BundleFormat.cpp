#include "host/assets/BundleFormat.h"

#include <algorithm>

#include "host/assets/ContentFile.h"

namespace Host::BundleFormat {

bool IsSafeName(std::string_view name) {
    // A drive ("C:") makes a name absolute somewhere too.
    if (name.find(':') != std::string_view::npos) return false;
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) return false;
    return ContentFile::IsInsidePath(name);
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
