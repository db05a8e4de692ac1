// The game executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brask::App {

struct Options {
    std::int64_t frames = -1;  // stop after this many frames; -1: run until quit
    std::string dataDir;       // root of the persistent and cache folders; empty: the user's folders
    // The virtual clock: frames follow each other without waiting (measurements, scripted runs).
    // Off: frames are paced on the real clock to the target frame rate.
    bool unpaced = false;
    bool headless = true;        // no window; the only mode so far
    bool mute = false;           // no audio device: sound is mixed for nobody
    std::string servicesFile;    // the services file to hand to the services client; empty: none
    std::string gameServerFile;  // the game-server file of scripts/gameserver; empty: no connection
    // The root of the content server's bundles and manifests (the resource system's root path);
    // none: the resource settings' root.
    std::optional<std::string> contentRoot;
    // A display key to resolve once its table has arrived (logged then); none: no lookup.
    std::optional<std::int32_t> displayKey;
    bool help = false;
};

// The parsed options, or none with the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string Usage();

}  // namespace Brask::App
