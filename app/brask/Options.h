// The game executable's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Brask::App {

struct Options {
    int frames = -1;  // stop after this many frames; -1: run until quit
    std::string dataDir;  // root of the persistent and cache folders; empty: the user's folders
    bool headless = true;
    std::string servicesFile;  // the services file to hand to the services client; empty: none
    bool help = false;
};

// The parsed options, or none with the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string Usage(const std::string& program);

}  // namespace Brask::App
