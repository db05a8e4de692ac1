/*
 * Decides which names a bundle may use and how assets are matched by name, without regard to ASCII
 * case.
 */
#include "host/assets/BundleFormat.h"

#include <algorithm>

#include "host/assets/ContentFile.h"

namespace Host::BundleFormat {

bool IsSafeName(std::string_view name) {
    // A drive ("C:") makes a name absolute somewhere too.
    if (name.find(':') != std::string_view::npos) return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count
    // as control characters.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) return false;
    return ContentFile::IsInsidePath(name);
}

namespace {
char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::size_t NameHash::operator()(std::string_view name) const {
    std::size_t h = 1469598103934665603ull;
    // Folds before mixing, so names that NameEqual holds equal, such as "Coin" and "coin", hash
    // alike.
    for (char c : name) h = (h ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
    return h;
}

bool NameEqual::operator()(std::string_view a, std::string_view b) const {
    // Sizes come first because std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

std::string_view FileStem(std::string_view path) {
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (const auto dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return path;
}

}  // namespace Host::BundleFormat
