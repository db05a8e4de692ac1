// A host for benchmarks that need one (its pool, its per-host state): made once, on first use,
// with its folders under a temporary folder of this process. Main thread.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/engine/Engine.h"

namespace Bench {

// "<temp>/<prefix>-<pid>", made on first use.
inline const std::string& TempFolder(const std::string& prefix) {
    static const std::string dir = [&] {
        std::string d = (std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline Host::Engine& TheHost(const std::string& prefix) {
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
