// Host::CodeHistory: what a loader of downloaded code remembers so that code a later one replaced
// is never taken again. A signature vouches for the bytes of a package but not for when it was
// made, so an older signed package could be put back in place of a newer one; the history keeps,
// for each name a loader installs under, the SHA-256 of the bytes installed now, and the digests
// of every earlier one that a different one replaced. The file holds one record a line,
//     installed <name> <digest>
//     replaced <digest>
// (digests in lower-case hexadecimal, names without white space) and is written whole under a
// temporary name and renamed into place, so a crash leaves the old history or the new one. The
// oldest replaced digests are dropped beyond kMaxReplaced. Any thread (one writer of a file at a
// time).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Bytes.h"

namespace Host {

class CodeHistory {
public:
    static constexpr std::size_t kMaxReplaced = 4096;
    // The largest history file read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // The lower-case hexadecimal SHA-256 of `code`, the digest a history keeps.
    static std::string DigestOf(ByteView code);

    // The history in `path`: empty when there is no file; none, with the reason in `error`, when
    // the file cannot be read or is not a history (a loader then takes nothing it would record).
    static std::optional<CodeHistory> Load(const std::string& path, std::string* error = nullptr);

    // Whether `digest` is one that a later install replaced.
    bool IsReplaced(std::string_view digest) const;
    // The digest installed under `name`; none when nothing was.
    std::optional<std::string> Installed(std::string_view name) const;
    // Records `digest` as installed under `name`; the digest installed before, when it differs,
    // becomes a replaced one.
    void Install(std::string_view name, std::string_view digest);

    // Writes the history to `path` atomically (mode 0600); false with the reason in `error`, the
    // file as it was.
    bool Save(const std::string& path, std::string* error = nullptr) const;

private:
    std::map<std::string, std::string, std::less<>> installed_;
    // In the order they were replaced, oldest first, and as a set for the look-up.
    std::vector<std::string> replacedOrder_;
    std::set<std::string, std::less<>> replaced_;
};

}  // namespace Host
