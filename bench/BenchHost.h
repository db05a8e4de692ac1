// A host for benchmarks that need one (its pool, its per-host state): made once, on first use,
// with its folders under a temporary folder of this process, which is removed with everything in
// it when the program ends. Main thread.
#pragma once

#include <string>

#include "host/engine/Engine.h"
#include "host/testing/TempFolder.h"

namespace Bench {

// "<temp>/<prefix>-XXXXXX", made on first use.
inline const std::string& TempFolder(const std::string& prefix) {
    static const Host::Testing::TempFolder dir(prefix);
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
