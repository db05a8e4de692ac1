// What the resource files' kill tests share: the hash text that numbers a version, and the check
// that a start left no temporary of an interrupted write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/storage/AtomicFile.h"

namespace Qor::ResourceManagement::Testing {

// Version k as a hash text: 32 hexadecimal digits of k.
inline std::string HashOf(std::uint64_t k) {
    char text[33];
    std::snprintf(text, sizeof text, "%032llx", static_cast<unsigned long long>(k));
    return text;
}

// Throws when a temporary of an atomic write is left in `folder`.
inline void CheckNoTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (Host::IsAtomicTemporary(entry.path().filename().string()))
            throw std::runtime_error("the temporary " + entry.path().string() + " was left after the start");
}

}  // namespace Qor::ResourceManagement::Testing
