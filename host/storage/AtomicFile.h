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
// leaves the previous file untouched and puts the reason in `error` (when given). The file gets the
// permission bits `mode` (less the process's umask): its temporary is created anew with them, under
// a name no other writer uses, never through a link that stands in its place.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr,
                         unsigned mode = 0644);

// Takes the permission bits of group and others from the file at `path` (not through a link), so
// that a file of an older version that every user could read becomes its owner's alone. False
// when there is no such file or it cannot be changed.
bool RestrictToOwner(const std::string& path);

// Removes the temporary files that interrupted atomic writes of `path` left beside it: those whose
// writer is gone (a write in flight, here or in another process, holds its temporary's lock and
// is kept). Call when a store opens its file. The count removed.
std::size_t RemoveStaleTemporaries(const std::string& path);

// The same for a store of many files: the stale temporaries in `folder`, whichever of its files
// they were for. The count removed; 0 for a folder that is missing or cannot be listed.
std::size_t RemoveStaleTemporariesIn(const std::string& folder);

// Whether `fileName` (a bare name) is a temporary file of an atomic write of `targetName`, or of
// any file when `targetName` is blank.
bool IsAtomicTemporary(std::string_view fileName, std::string_view targetName = {});

// The whole file, or none when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = 256u << 20,
                                         std::string* error = nullptr);

}  // namespace Host
