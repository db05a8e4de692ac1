// Reading packaged content files: whole files up to a size bound, and JSON with an error line that
// names the file, line and column when it does not parse. Main thread (any thread for the reads).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Host::ContentFile {

// Larger packaged files are refused rather than read into memory.
inline constexpr std::size_t kMaxBytes = 64u << 20;

// The file's bytes; none (and an error line) when it cannot be read or is larger than kMaxBytes.
// None without a line when it does not exist.
std::optional<std::string> Read(const std::string& path);

// Deeper nesting is refused: the readers of scenes and assets walk a document recursively.
inline constexpr std::size_t kMaxDepth = 256;

// The parsed document; none and the error line "Failed to parse <label> at line L, column C: ..."
// when the text is not JSON (a number too large for a double included), and "Failed to parse
// <label>: ..." when it nests deeper than kMaxDepth.
std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& label);

// True for a path that stays inside the folder it is taken from: relative, '/'-separated, no
// backslash and no empty, "." or ".." parts.
bool IsInsidePath(std::string_view path);

// The packaged folder joined with a relative path (an absolute path is kept as is).
std::string PackagedPath(const std::string& relative);

}  // namespace Host::ContentFile
