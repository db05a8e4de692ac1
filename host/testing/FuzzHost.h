// Host::Testing::FuzzHost: the running host of a fuzz target whose reader builds scene objects or
// loads packaged files: one engine for the whole process, on temporary persistent, cache and
// packaged folders that are removed at exit, with the console log off (readers log every fault
// they find). Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/engine/Engine.h"
#include "host/testing/TempFolder.h"

namespace Host::Testing {

class FuzzHost {
public:
    // The process's host, started on first use.
    static FuzzHost& Get();
    ~FuzzHost();

    Engine& engine() { return *engine_; }
    const std::string& Dir() const { return dir_.path(); }
    std::string ContentDir() const { return Dir() + "/content"; }
    std::string PersistentDir() const { return Dir() + "/persistent"; }

    // Writes `bytes` to `path`, creating folders on the way.
    static void WriteFile(const std::string& path, std::string_view bytes);

private:
    FuzzHost();
    TempFolder dir_{"brask-fuzz"};
    std::unique_ptr<Engine> engine_;
};

// The fuzzer's input as text.
inline std::string_view FuzzText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Host::Testing
