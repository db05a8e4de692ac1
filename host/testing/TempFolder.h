// Host::Testing::TempFolder: a fresh folder "<system temp>/<prefix>-XXXXXX" of its own, removed
// with everything in it when it goes. For tests, fuzz targets and the tools beside them.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Host::Testing {

class TempFolder {
public:
    // Throws std::runtime_error, with the system's reason, when no folder can be made.
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace Host::Testing
