// What the content generators (app/soundgen, app/meshgen, app/icongen) share: writing an output
// file atomically, or one line on stderr naming the tool, the file and the reason.
// Single-threaded tool code.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "host/storage/AtomicFile.h"

namespace Brask::App {

inline bool WriteGenerated(const char* tool, const std::string& path, std::string_view bytes) {
    std::string error;
    if (Host::WriteFileAtomically(path, bytes, &error)) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, path.c_str(), error.c_str());
    return false;
}

}  // namespace Brask::App
