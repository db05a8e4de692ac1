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
    Log::SetConsoleEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "brask-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    std::filesystem::create_directories(ContentDir());
    EngineOptions o;
    o.persistentFolder = PersistentDir();
    o.cacheFolder = dir_ + "/cache";
    o.packagedFolder = ContentDir();
    o.virtualClock = true;
    engine_ = std::make_unique<Engine>(o);
}

FuzzHost::~FuzzHost() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void FuzzHost::WriteFile(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

}  // namespace Host::Testing
