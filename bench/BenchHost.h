// A host for benchmarks that need one (its pool, its per-host state): made once, on first use,
// with its folders under a temporary folder of this process, which is removed with everything in
// it when the program ends. Main thread.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/engine/Engine.h"

namespace Bench {

// A folder of this process, removed with everything in it when it goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix)
        : path_((std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()))).string()) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// "<temp>/<prefix>-<pid>", made on first use.
inline const std::string& TempFolder(const std::string& prefix) {
    static const TempDir dir(prefix);
    return dir.path();
}

// Made after its folder, so that it ends before the folder goes.
inline Host::Engine& TheHost(const std::string& prefix) {
    TempFolder(prefix);
    static Host::Engine engine([&] {
        const std::string& root = TempFolder(prefix);
        Host::EngineOptions o;
        o.persistentFolder = root + "/persistent";
        o.packagedFolder = root + "/content";
        o.cacheFolder = root + "/cache";
        return o;
    }());
    return engine;
}

}  // namespace Bench
