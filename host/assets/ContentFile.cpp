/*
 * Reads whole files under a size limit and turns text into JSON, giving an empty optional instead
 * of throwing when the content is refused. Read and ParseJson do not call each other; a caller
 * chains them and passes the file name as the label, so the logged line says which file failed.
 * IsInsidePath looks at the characters of a path alone and never touches the disk. No state is
 * kept here between calls.
 */
#include "host/assets/ContentFile.h"

#include <filesystem>

#include "host/base/Json.h"
#include "host/base/Log.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace Host::ContentFile {

std::optional<std::string> Read(const std::string& path) {
    std::error_code ec;
    // A missing file, a directory and a failed status query all give false here, so each ends
    // without a log line.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    // file_size clears the code when it succeeds, so a set code belongs to this call and not to
    // the query before it.
    if (ec) {
        Log::Error("Cannot read " + path + ": " + ec.message());
        return std::nullopt;
    }
    if (size > kMaxBytes) {
        Log::Error("Cannot read " + path + ": " + std::to_string(size) + " bytes is more than the " +
                   std::to_string(kMaxBytes) + " a content file may hold");
        return std::nullopt;
    }
    // The limit goes along again because the file may have grown since its size was asked.
    auto bytes = ReadWholeFile(path, kMaxBytes);
    if (!bytes) Log::Error("Cannot read " + path);
    return bytes;
}

namespace {
void ParseFailed(const std::string& text, std::size_t at, const std::string& label, const std::string& what) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < std::min(at, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    Log::Error("Failed to parse " + label + " at line " + std::to_string(line) + ", column " + std::to_string(column) +
               ": " + what);
}
}  // namespace

std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& label) {
    // Depth is measured on the raw text, before any document is built. Exactly 256 levels pass and
    // 257 are refused.
    if (JsonNestingDepth(text, kMaxDepth) > kMaxDepth) {
        Log::Error("Failed to parse " + label + ": it nests deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser reports a byte offset one past the offending character.
        std::string what = e.what();
        // Keep the parser's own explanation, without its position prefix.
        if (const auto colon = what.find(": syntax error"); colon != std::string::npos) what = what.substr(colon + 2);
        // The offset is unsigned, so taking one from 0 would wrap around to a huge position.
        ParseFailed(text, e.byte > 0 ? e.byte - 1 : 0, label, what);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("number overflow parsing '1e999'"): placed at its text.
        const std::string what = e.what();
        const auto open = what.find('\''), close = what.rfind('\'');
        const std::size_t at = open != std::string::npos && close > open
                                   ? text.find(what.substr(open + 1, close - open - 1))
                                   : std::string::npos;
        ParseFailed(text, at == std::string::npos ? 0 : at, label, what.substr(what.find(']') + 2));
    }
    return std::nullopt;
}

bool IsInsidePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // The bound includes path.size() so that a trailing slash is seen: in "a/" the second round
    // starts at 2, finds an empty part and refuses the path. For "a/b" the start moves 0, 2, 4 and
    // the loop ends.
    for (std::size_t start = 0; start <= path.size();) {
        // npos is the largest value, so the minimum makes the last part end at the path's end.
        const auto slash = std::min(path.find('/', start), path.size());
        const auto part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::string PackagedPath(const std::string& relative) {
    if (std::filesystem::path(relative).is_absolute()) return relative;
    return (std::filesystem::path(Folders::Packaged()) / relative).string();
}

}  // namespace Host::ContentFile
