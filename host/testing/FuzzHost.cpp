/*
 * Starts one engine over temporary folders on first use and writes input files for the fuzz
 * targets.
 */
#include "host/testing/FuzzHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/base/Log.h"

namespace Host::Testing {

FuzzHost& FuzzHost::Get() {
    static FuzzHost host;
    return host;
}

FuzzHost::FuzzHost() {
    // Set before the engine exists, so that its start-up lines stay off the console too.
    Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(ContentDir());
    EngineOptions o;
    o.persistentFolder = PersistentDir();
    o.cacheFolder = Dir() + "/cache";
    o.packagedFolder = ContentDir();
    o.virtualClock = true;
    engine_ = std::make_unique<Engine>(o);
}

FuzzHost::~FuzzHost() {
    // The engine shuts down while its folders still exist: dir_ is destroyed after this body.
    engine_.reset();
}

void FuzzHost::WriteFile(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened ends the process here too.
    if (!out) std::abort();
}

}  // namespace Host::Testing
