// Crash-safe file writes: the new content goes to a temporary file beside the target, is flushed
// to disk and renamed over it, so a crash leaves either the old file or the new one whole. Any
// thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Host {

// Writes `data` to `path` atomically, creating missing parent folders. On failure returns false,
// leaves the previous file untouched and puts the reason in `error` (when given). A new file gets
// the permission bits `mode` (less the process's umask).
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr,
                         unsigned mode = 0644);

// The whole file, or none when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = 256u << 20,
                                         std::string* error = nullptr);

}  // namespace Host
