// The ZIP containers of the resource files (bundle manifests, source lists): one entry written, the
// first entry read whatever its name. Reading is bounded: an entry announcing or inflating to more
// than the cap is an error, and nothing is allocated beyond it. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Qor::ResourceManagement {

class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 64 MiB.
inline constexpr std::size_t kDefaultMaxZipEntryBytes = std::size_t{64} << 20;

// A ZIP archive holding one entry `name` (deflated) with `content`. Throws ZipError.
std::vector<std::uint8_t> ZipSingleEntry(const std::string& name, std::span<const std::uint8_t> content);
// The content of the archive's first entry. Throws ZipError: not an archive, no entry, damaged, or
// larger than `maxBytes`.
std::vector<std::uint8_t> ReadFirstZipEntry(std::span<const std::uint8_t> archive,
                                            std::size_t maxBytes = kDefaultMaxZipEntryBytes);

}  // namespace Qor::ResourceManagement
