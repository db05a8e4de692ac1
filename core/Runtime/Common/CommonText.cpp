// Text helpers of Qor::Common.
#include "core/Runtime/Common/CommonText.h"

#include <cstring>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "host/base/Base64.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"

namespace Qor::Common {

namespace {

// The next number GetUniqueName hands out.
std::int64_t m_SeqNum = 100000;

// Every "key<kvSep>value" piece of `ssm`, trimmed when asked; pieces without a value are skipped.
template <typename Visit>
void ForEachPair(std::string_view ssm, char32_t sep, char32_t kvSep, bool isTrim, Visit&& visit) {
    for (const std::string& piece : Host::TextUtil::Split(ssm, sep)) {
        const std::vector<std::string> parts = Host::TextUtil::Split(piece, kvSep);
        // The size check keeps parts[1] from being read past the end. Only the first two parts are
        // used, so whatever follows a second kvSep in a piece is dropped.
        if (parts.size() < 2) continue;
        // Trimming comes before the key reaches the map, so " a=1|a=2" holds two keys untrimmed
        // but one repeated key, which throws, when trimmed.
        if (isTrim)
            visit(Host::TextUtil::Trim(parts[0]), Host::TextUtil::Trim(parts[1]));
        else
            visit(parts[0], parts[1]);
    }
}

// emplace leaves an existing entry alone and reports false, so a repeated key throws instead of
// silently losing a value. keyText comes separately because the key may be a number and has
// already been moved from when the message is built.
template <typename Map, typename Key>
void InsertNew(Map& map, Key key, std::string value, std::string_view keyText) {
    if (!map.emplace(std::move(key), std::move(value)).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(keyText));
}

}  // namespace

// --- Texts ----------------------------------------------------------------------------------

std::string Concat(const std::vector<std::string>& parts, std::string_view seperator) {
    return Host::TextUtil::Join(seperator, parts);
}

// One counter serves all prefixes and moves on after each use: "a" and then "b" as the first two
// calls give "a_100000" and "b_100001".
std::string GetUniqueName(std::string_view prefix) {
    return Host::Format("{0}_{1}", prefix, m_SeqNum++);
}

std::unordered_map<std::string, std::string> SplitStringStringMap(std::string_view ssm, char32_t sep, char32_t kvSep,
                                                                  bool isTrim) {
    std::unordered_map<std::string, std::string> map;
    ForEachPair(ssm, sep, kvSep, isTrim, [&](std::string key, std::string value) {
        // Copied before the key is moved away, since the message for a repeated key still needs
        // its text.
        const std::string keyText = key;
        InsertNew(map, std::move(key), std::move(value), keyText);
    });
    return map;
}

std::unordered_map<int, std::string> SplitIntStringMap(std::string_view ssm, char32_t sep, char32_t kvSep,
                                                       bool isTrim) {
    std::unordered_map<int, std::string> map;
    ForEachPair(ssm, sep, kvSep, isTrim, [&](const std::string& key, std::string value) {
        // The parsed number is the key, so two different texts that parse to the same int count as
        // repeated.
        InsertNew(map, Host::Parse<int>(key), std::move(value), key);
    });
    return map;
}

std::vector<std::string> Scanf(std::string_view inputStr, const Host::Regex& pattern) {
    const Host::RegexMatch match = pattern.Match(inputStr);
    std::vector<std::string> groups;
    if (!match.Success()) return groups;
    // Group 0 is the whole match, so the loop starts at 1 and element i of the result holds group
    // i + 1. A pattern without groups gives an empty result even when it matches.
    for (std::size_t i = 1; i < match.GroupCount(); ++i) groups.push_back(match.Group(i).value);
    return groups;
}

// The pattern is a regular expression, so text meant literally must be escaped by the caller.
std::string StringReplace(std::string_view source, std::string_view pattern, std::string_view rep) {
    return Host::Regex::Replace(source, pattern, rep);
}

std::string WildCardToRegex(std::string_view rex) {
    // Escaping has to come first: it turns ? and * into the \? and \* that the replacements look
    // for, and done later it would escape the new dots. "a?.txt" becomes "a\?\.txt" and then
    // "^a.\.txt$".
    std::string escaped = Host::Regex::Escape(rex);
    escaped = Host::TextUtil::Replace(escaped, "\\?", ".");
    escaped = Host::TextUtil::Replace(escaped, "\\*", ".*");
    return "^" + escaped + "$";
}

std::string GetUrlIP(std::string_view url) {
    static const Host::Regex ip("\\d{1,3}.\\d{1,3}.\\d{1,3}.\\d{1,3}");
    const Host::RegexMatch match = ip.Match(url);
    return match.Success() ? match.Value() : std::string();
}

bool CheckStringChineseReg(std::string_view text) {
    static const Host::Regex chinese("[\\u4e00-\\u9fbb]");
    // One character of the range anywhere in the text is enough; punctuation such as U+3002 lies
    // outside it.
    return chinese.IsMatch(text);
}

bool IsStringIllegal(std::string_view str) {
    // In UTF-8 a surrogate pair is one code point beyond U+FFFF, which is what the pattern finds.
    static const Host::Regex beyondBasicPlane("\\p{Cs}");
    return beyondBasicPlane.IsMatch(str);
}

std::string& ToLowerInvariantUnsafe(std::string& text) {
    // Going byte by byte is correct for UTF-8, where the bytes of a multi-byte character are all
    // above 0x7F and cannot fall between 'A' and 'Z'.
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

std::string GetRelativePath(std::string_view filePath, std::string_view folder, std::string_view separator) {
    if (filePath.find(folder) == std::string_view::npos)
        throw std::invalid_argument(std::string(filePath) + " not contain " + std::string(folder));
    std::string prefix(folder);
    // Ending the prefix with the separator keeps folder "res" from accepting "resources/a.txt". It
    // also means that a path equal to the folder itself throws.
    if (!separator.empty() && !Host::TextUtil::EndsWith(prefix, separator)) prefix += separator;
    // Only a path below the folder has a relative part; one that merely contains the folder's
    // name somewhere, or climbs back out of it, would point elsewhere.
    if (!Host::TextUtil::StartsWith(filePath, prefix))
        throw std::invalid_argument(std::string(filePath) + " is not below " + std::string(folder));
    std::string rest(filePath.substr(prefix.size()));
    // This matters with an empty separator: folder "a" leaves "/b" of "a/b", which counts as
    // absolute and throws.
    const bool absolute = !rest.empty() && (rest[0] == '/' || rest[0] == '\\');
    bool climbs = false;
    // Whole parts are compared, so "a..b" passes, while "x/../y" throws even though it would end
    // up below the folder.
    for (const std::string& part : Host::TextUtil::SplitAny(rest, "/\\"))
        if (part == "..") climbs = true;
    if (absolute || climbs) throw std::invalid_argument(std::string(filePath) + " leaves " + std::string(folder));
    return rest;
}

Host::Vector3 DecodeVec3Base64(std::string_view arg) {
    const std::optional<Host::Bytes> bytes = Host::Base64::Decode(arg);
    if (!bytes) {
        D::Error("Exception: " + std::string(arg));
        return Host::Vector3::zero();
    }
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    // Checked before the copy, which would otherwise write past xyz. Fewer bytes are accepted: 8
    // bytes fill x and y and leave z at 0.
    if (bytes->size() > sizeof xyz)
        throw ArgumentOutOfRangeException("arg", "more than 12 bytes decoded for three floats");
    // The floats are stored little-endian, the byte order of every target this runs on.
    std::memcpy(xyz, bytes->data(), bytes->size());
    return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace Qor::Common
