// Vyn::ServicesFile: the addresses of a set of services handed to the game at start
// (`brask --services FILE`, the file scripts/services writes): where each service is, the extra
// certificate authority to trust, the collector's signing key and the log service's host name.
// Kept for the running host, for the services client to read; main thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Vyn {

class ServicesFile {
public:
    // Files larger than this are refused.
    static constexpr std::size_t kMaxBytes = 64u << 10;

    // The file, a JSON object whose values are all texts; none with the reason in `error`.
    static std::optional<ServicesFile> Load(const std::string& path, std::string& error);

    const std::string& Path() const { return path_; }
    // The text under `key`; none when the file has no such entry.
    std::optional<std::string> Get(std::string_view key) const;

    // Keeps `file` for the running host (nothing happens without one).
    static void Use(ServicesFile file);
    // The running host's services file; null when none was given.
    static const ServicesFile* Current();

private:
    std::string path_;
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace Vyn
