// Qor::Common text helpers: emptiness, joining, splitting into and concatenating maps, patterns,
// paths, and names of types and enumerators. Any thread, except GetUniqueName (main thread).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include "host/base/Regex.h"
#include "host/base/TypeName.h"
#include "host/base/Vector3.h"
#include "host/reflect/EnumInfo.h"
#include "host/reflect/TypeRegistry.h"

namespace Qor::Common {

namespace Detail {
// `value` appended as text: a text as it is, anything else as the invariant formatter writes it.
template <typename T>
void AppendText(std::string& out, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
        out += std::string_view(value);
    else
        Host::FormatDetail::Write<T>(out, &value, {}, Host::Culture::Invariant());
}
}  // namespace Detail

// --- Texts ----------------------------------------------------------------------------
// Null and empty texts are both empty. The string and pointer forms keep a call with a
// std::string or a literal from being ambiguous between the view and the optional.
inline bool IsEmpty(std::string_view str) {
    return str.empty();
}
inline bool IsEmpty(const std::string& str) {
    return str.empty();
}
inline bool IsEmpty(const char* str) {
    return str == nullptr || *str == '\0';
}
inline bool IsEmpty(const std::optional<std::string>& str) {
    return !str || str->empty();
}
std::string Concat(const std::vector<std::string>& parts, std::string_view seperator);
// "prefix_100000", then "prefix_100001", ...; main thread.
std::string GetUniqueName(std::string_view prefix);
// "a=1|b=2" as a map; pieces without `kvSep` are skipped, a repeated key throws
// std::invalid_argument, and in the integer form a key that is not a number Host::FormatError.
std::unordered_map<std::string, std::string> SplitStringStringMap(std::string_view ssm, char32_t sep = U'|',
                                                                  char32_t kvSep = U'=', bool isTrim = false);
std::unordered_map<int, std::string> SplitIntStringMap(std::string_view ssm, char32_t sep = U'|', char32_t kvSep = U'=',
                                                       bool isTrim = false);
// The pairs in the map's own order.
template <typename Map>
std::string ConcatStringStringMap(const Map& desc, char sep, char kvSep = '=') {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : desc) {
        if (!first) out += sep;
        first = false;
        Detail::AppendText(out, key);
        out += kvSep;
        Detail::AppendText(out, value);
    }
    return out;
}
// Groups 1, 2, ... of the first match; empty when nothing matches.
std::vector<std::string> Scanf(std::string_view inputStr, const Host::Regex& pattern);
std::string StringReplace(std::string_view source, std::string_view pattern, std::string_view rep);
// "*.txt" -> "^.*\.txt$"; '?' is one character.
std::string WildCardToRegex(std::string_view rex);
std::string GetUrlIP(std::string_view url);
bool CheckStringChineseReg(std::string_view text);
// True for texts holding a character beyond the basic plane (an emoji).
bool IsStringIllegal(std::string_view str);
// 'A'-'Z' lowered in place; returns `text`.
std::string& ToLowerInvariantUnsafe(std::string& text);
// The rest of `filePath` below `folder`. A path that does not start with the folder, or whose
// rest climbs out of it ("..") or is absolute, throws std::invalid_argument.
std::string GetRelativePath(std::string_view filePath, std::string_view folder, std::string_view separator = "/");
// Three little-endian floats; bad Base64 logs and gives zero, more than 12 bytes throws
// ArgumentOutOfRangeException.
Host::Vector3 DecodeVec3Base64(std::string_view arg);

// --- Names of types and enumerators ---------------------------------------------------
// `name`, or the short name of T when it is empty.
template <typename T>
std::string NameOrType(std::string_view name) {
    if (!name.empty()) return std::string(name);
    return Host::ShortTypeNameOf<T>();
}
// True for the exact (case-sensitive) name of a member of T: as HOST_ENUM_NAMES beside T lists
// it, else as T's reflection registration does. Test builds abort for a T that has no names.
template <typename T>
bool EnumTryParse(std::string_view valueToParse, T& value) {
    static_assert(std::is_enum_v<T>);
    value = T{};
    std::optional<std::int64_t> parsed;
    if (const Host::EnumNameTable* names = Host::EnumNamesOf<T>()) {
        parsed = names->Parse(valueToParse);
    } else {
        Host::EnumNames::ExpectNames(typeid(T));
        const Host::EnumInfo* info = Host::TypeRegistry::EnumOf(typeid(T));
        if (!info) return false;
        parsed = info->Parse(valueToParse);
    }
    if (!parsed) return false;
    value = static_cast<T>(*parsed);
    return true;
}

}  // namespace Qor::Common
