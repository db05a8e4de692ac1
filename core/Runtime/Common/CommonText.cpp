// Texts, streams, files, XML and JSON helpers of Qor::Common.
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "common/Runtime/IO/StreamErrors.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "core/Runtime/Common/Common.h"
#include "core/Runtime/Common/MemoryStream.h"
#include "host/base/Base64.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"
#include "host/base/Utf8.h"
#include "host/storage/AtomicFile.h"

namespace Qor {

std::int64_t Common::m_SeqNum = 100000;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Every "key<kvSep>value" piece of `ssm`, trimmed when asked; pieces without a value are skipped.
template <typename Visit>
void ForEachPair(std::string_view ssm, char32_t sep, char32_t kvSep, bool isTrim, Visit&& visit) {
    for (const std::string& piece : Host::Text::Split(ssm, sep)) {
        const std::vector<std::string> parts = Host::Text::Split(piece, kvSep);
        if (parts.size() < 2) continue;
        if (isTrim)
            visit(Host::Text::Trim(parts[0]), Host::Text::Trim(parts[1]));
        else
            visit(parts[0], parts[1]);
    }
}

template <typename Map, typename Key>
void InsertNew(Map& map, Key key, std::string value, std::string_view keyText) {
    if (!map.emplace(std::move(key), std::move(value)).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(keyText));
}

}  // namespace

// --- Texts ----------------------------------------------------------------------------------

std::string Common::Concat(const std::vector<std::string>& parts, std::string_view seperator) {
    return Host::Text::Join(seperator, parts);
}

std::string Common::GetUniqueName(std::string_view prefix) {
    return Host::Format("{0}_{1}", prefix, m_SeqNum++);
}

std::unordered_map<std::string, std::string> Common::SplitStringStringMap(std::string_view ssm, char32_t sep,
                                                                          char32_t kvSep, bool isTrim) {
    std::unordered_map<std::string, std::string> map;
    ForEachPair(ssm, sep, kvSep, isTrim, [&](std::string key, std::string value) {
        const std::string keyText = key;
        InsertNew(map, std::move(key), std::move(value), keyText);
    });
    return map;
}

std::unordered_map<int, std::string> Common::SplitIntStringMap(std::string_view ssm, char32_t sep, char32_t kvSep,
                                                               bool isTrim) {
    std::unordered_map<int, std::string> map;
    ForEachPair(ssm, sep, kvSep, isTrim, [&](const std::string& key, std::string value) {
        InsertNew(map, Host::Parse<int>(key), std::move(value), key);
    });
    return map;
}

std::vector<std::string> Common::Scanf(std::string_view inputStr, const Host::Regex& pattern) {
    const Host::RegexMatch match = pattern.Match(inputStr);
    std::vector<std::string> groups;
    if (!match.Success()) return groups;
    for (std::size_t i = 1; i < match.GroupCount(); ++i) groups.push_back(match.Group(i).value);
    return groups;
}

std::string Common::StringReplace(std::string_view source, std::string_view pattern, std::string_view rep) {
    return Host::Regex::Replace(source, pattern, rep);
}

std::string Common::WildCardToRegex(std::string_view rex) {
    std::string escaped = Host::Regex::Escape(rex);
    escaped = Host::Text::Replace(escaped, "\\?", ".");
    escaped = Host::Text::Replace(escaped, "\\*", ".*");
    return "^" + escaped + "$";
}

std::string Common::GetUrlIP(std::string_view url) {
    static const Host::Regex ip("\\d{1,3}.\\d{1,3}.\\d{1,3}.\\d{1,3}");
    const Host::RegexMatch match = ip.Match(url);
    return match.Success() ? match.Value() : std::string();
}

bool Common::CheckStringChineseReg(std::string_view text) {
    static const Host::Regex chinese("[\\u4e00-\\u9fbb]");
    return chinese.IsMatch(text);
}

bool Common::IsStringIllegal(std::string_view str) {
    // In UTF-8 a surrogate pair is one code point beyond U+FFFF, which is what the pattern finds.
    static const Host::Regex beyondBasicPlane("\\p{Cs}");
    return beyondBasicPlane.IsMatch(str);
}

std::string& Common::ToLowerInvariantUnsafe(std::string& text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

std::string Common::GetRelativePath(std::string_view filePath, std::string_view folder, std::string_view separator) {
    if (filePath.find(folder) == std::string_view::npos)
        throw std::invalid_argument(std::string(filePath) + " not contain " + std::string(folder));
    std::string prefix(folder);
    if (!separator.empty() && !Host::Text::EndsWith(prefix, separator)) prefix += separator;
    // Only a path below the folder has a relative part; one that merely contains the folder's
    // name somewhere, or climbs back out of it, would point elsewhere.
    if (!Host::Text::StartsWith(filePath, prefix))
        throw std::invalid_argument(std::string(filePath) + " is not below " + std::string(folder));
    std::string rest(filePath.substr(prefix.size()));
    const bool absolute = !rest.empty() && (rest[0] == '/' || rest[0] == '\\');
    bool climbs = false;
    for (const std::string& part : Host::Text::SplitAny(rest, "/\\"))
        if (part == "..") climbs = true;
    if (absolute || climbs) throw std::invalid_argument(std::string(filePath) + " leaves " + std::string(folder));
    return rest;
}

Host::Vector3 Common::DecodeVec3Base64(std::string_view arg) {
    const std::optional<Host::Bytes> bytes = Host::Base64::Decode(arg);
    if (!bytes) {
        D::Error("Exception: " + std::string(arg));
        return Host::Vector3::zero();
    }
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (bytes->size() > sizeof xyz)
        throw ArgumentOutOfRangeException("arg", "more than 12 bytes decoded for three floats");
    // The floats are stored little-endian, the byte order of every target this runs on.
    std::memcpy(xyz, bytes->data(), bytes->size());
    return {xyz[0], xyz[1], xyz[2]};
}

std::string Common::GetIndentByLeven(int indentLevel, std::string_view indentBase) {
    std::string out;
    for (int i = 0; i < indentLevel; ++i) out += indentBase;
    return out;
}

// --- Streams and files ----------------------------------------------------------------------

void Common::CopyTo(Stream& source, Stream* destination, int bufferSize) {
    if (!destination) throw ArgumentNullException("destination");
    if (!source.CanRead() && !source.CanWrite())
        throw ObjectDisposedException("", "CopyTo() : ObjectDisposed_StreamClosed");
    if (!destination->CanRead() && !destination->CanWrite())
        throw ObjectDisposedException("destination", "CopyTo() : ObjectDisposed_StreamClosed");
    if (!source.CanRead()) throw NotSupportedException("CopyTo() : NotSupported_UnreadableStream");
    if (!destination->CanWrite()) throw NotSupportedException("CopyTo() : NotSupported_UnwritableStream");
    if (bufferSize <= 0) throw ArgumentOutOfRangeException("bufferSize", "must be positive");
    std::vector<std::byte> buffer(static_cast<std::size_t>(bufferSize));
    while (const std::size_t n = source.Read(buffer)) destination->Write(std::span<const std::byte>(buffer.data(), n));
}

std::unique_ptr<Stream> Common::String2Stream(std::string_view content) {
    return std::make_unique<MemoryStream>(std::string(content), MemoryStream::Options{.writable = false});
}

void Common::Write(const std::string& path, std::string_view content) {
    std::string data(kByteOrderMark);
    data += content;
    std::string error;
    if (!Host::WriteFileAtomically(path, data, &error)) throw std::runtime_error("Write " + path + ": " + error);
}

std::string Common::ReadText(const std::string& path) {
    std::string error;
    std::optional<std::string> data = Host::ReadWholeFile(path, 256u << 20, &error);
    if (!data) throw std::runtime_error("ReadText " + path + ": " + error);
    std::string_view bytes(*data);
    if (Host::Text::StartsWith(bytes, kByteOrderMark)) return std::string(bytes.substr(kByteOrderMark.size()));
    const bool littleEndian = Host::Text::StartsWith(bytes, "\xFF\xFE");
    if (littleEndian || Host::Text::StartsWith(bytes, "\xFE\xFF")) {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
            units.push_back(static_cast<char16_t>(hi << 8 | lo));
        }
        return Host::Utf8::FromUtf16(units);
    }
    return Host::Utf8::Sanitize(bytes);
}

std::vector<std::string> Common::GetSubDirectoryNames(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    return names;
}

bool Common::CompareFileDirectory(const std::string& pathA, const std::string& pathB) {
    namespace fs = std::filesystem;
    const bool hasA = fs::is_directory(pathA), hasB = fs::is_directory(pathB);
    if (!hasA && !hasB) return true;
    if (hasA != hasB) return false;
    struct File {
        std::string relative, name;
        std::uintmax_t size;
    };
    // Listed in path order: two directories with the same files need not list them alike.
    const auto list = [](const std::string& root) {
        std::vector<File> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files.push_back({fs::relative(entry.path(), root).generic_string(), entry.path().filename().string(),
                                 entry.file_size()});
        std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.relative < b.relative; });
        return files;
    };
    const std::vector<File> a = list(pathA), b = list(pathB);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].size != b[i].size) return false;
    return true;
}

// --- XML and JSON ---------------------------------------------------------------------------

std::string Common::ParseXmlNodeAttribute(const pugi::xml_node& node, std::string_view attName,
                                          std::string_view defaultValue) {
    const pugi::xml_attribute att = node.attribute(std::string(attName).c_str());
    return att ? std::string(att.value()) : std::string(defaultValue);
}

void Common::WriteElementAttribute(pugi::xml_node& xw, std::string_view eName,
                                   const std::vector<std::string>& _params) {
    pugi::xml_node element = xw.append_child(std::string(eName).c_str());
    for (std::size_t i = 0; i < _params.size(); i += 2)
        element.append_attribute(_params[i].c_str()) = i + 1 < _params.size() ? _params[i + 1].c_str() : "";
}

void Common::LogDeserializeFailure(std::string_view content, std::string_view message) {
    // No stack trace is kept for a failed parse; the line keeps its layout with an empty one.
    D::Error("Failed to deserialize " + std::string(content) + ": " + std::string(message) + " \n ");
}

}  // namespace Qor
