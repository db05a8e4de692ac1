// The game executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Brask::App {

// How much of the engine log the console shows (log files keep every line).
enum class LogLevel { Error, Warning, Info, Debug };
HOST_ENUM_NAMES(LogLevel, Error, Warning, Info, Debug);

struct Options {
    std::int64_t frames = -1;  // stop after this many frames; -1: run until quit
    std::string dataDir;       // root of the persistent and cache folders; empty: the user's folders
    // The virtual clock: frames follow each other without waiting (measurements, scripted runs).
    // Off: frames are paced on the real clock to the target frame rate.
    bool unpaced = false;
    bool headless = false;  // no window even where there is a display
    // The window's size (and the offscreen screenshot's, without a display).
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string screenshot;    // where the last frame goes as a PNG file; empty: nowhere
    bool mute = false;         // no audio device: sound is mixed for nobody
    std::string servicesFile;  // the services file to hand to the services client; empty: none
    std::string gameServerFile;  // the game-server file of scripts/gameserver; empty: no connection
    // The root of the content server's bundles and manifests (the resource system's root path);
    // none: the resource settings' root.
    std::optional<std::string> contentRoot;
    // A display key to resolve once its table has arrived (logged then); none: no lookup.
    std::optional<std::int32_t> displayKey;
    // Error: errors only; Warning: and warnings; Info: and info lines; Debug: and the framework's
    // tagged debug lines, which are only written then.
    LogLevel logLevel = LogLevel::Info;
    bool help = false;
};

// The parsed options, or none with the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string Usage();

}  // namespace Brask::App
